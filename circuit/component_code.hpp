// The common form of component code: temporaries taken at entry and given back in order, every
// name resolved again on each access, copies between signals, loops over field-element counters.
#pragma once

#include <gmp.h>

#include <array>
#include <cstdint>

#include "c/calcwit.hpp"

namespace component_code {

// A resolved signal: its owner component (the index stores and reads are made under) and index.
struct Sig {
    int32_t owner;
    int32_t index;
};

// Groups of temporaries taken with allocBigInts at entry and given back in the order taken.
template <int N>
class Temporaries {
public:
    explicit Temporaries(Tarvex_CalcWit* ctx) : Temporaries(ctx, 0) {
        while (taken_ < N) take(1);
    }
    Temporaries(Tarvex_CalcWit* ctx, const std::array<int32_t, N>& counts) : Temporaries(ctx, 0) {
        for (int32_t count : counts) take(count);
    }
    ~Temporaries() {
        for (int i = 0; i < taken_; ++i) ctx_->freeBigInts(groups_[i], counts_[i]);
    }
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;

    mpz_t* operator[](int i) const { return groups_[i]; }

private:
    // Delegated to, so that the destructor gives back what was taken when an allocation fails.
    Temporaries(Tarvex_CalcWit* ctx, int taken) : ctx_(ctx), taken_(taken) {}
    void take(int32_t count) {
        groups_[taken_] = ctx_->allocBigInts(count);
        counts_[taken_++] = count;
    }

    Tarvex_CalcWit* ctx_;
    int taken_;
    std::array<int32_t, N> counts_;
    std::array<mpz_t*, N> groups_;
};

// Parses a decimal constant into its temporary.
inline mpz_t* constant(mpz_t* t, const char* text) {
    mpz_set_str(*t, text, 10);
    return t;
}

// A loop counter as an index.
inline int32_t index(Tarvex_CalcWit* ctx, const mpz_t* counter) {
    return static_cast<int32_t>(ctx->fieldArith->toInt(counter));
}

// A scalar signal of component `owner`.
inline Sig scalar(Tarvex_CalcWit* ctx, int32_t owner, uint64_t key) {
    return {owner, ctx->getSignalOffset(owner, key)};
}

// An element index as component code holds it: a fixed number, or a loop counter, which is turned
// into an index with toInt only once the name's lookups are done.
struct ElementIndex {
    ElementIndex(int32_t k) : fixed(k), counter(nullptr) {}  // NOLINT: a fixed index reads as one
    ElementIndex(int32_t k, const mpz_t* c) : fixed(k), counter(c) {}
    int32_t fixed;
    const mpz_t* counter;  // when set, the index is toInt(counter) and `fixed` is unused
};
inline ElementIndex fixedAt(int32_t k) {
    return {k};
}
inline ElementIndex counterAt(const mpz_t* counter) {
    return {0, counter};
}
inline int32_t resolveIndex(Tarvex_CalcWit* ctx, const ElementIndex& k) {
    return k.counter != nullptr ? index(ctx, k.counter) : k.fixed;
}

// Element k, or (i, j), of an array signal of component `owner`: offset + k·sizes[1], or
// offset + i·sizes[1] + j·sizes[2].
inline Sig element(Tarvex_CalcWit* ctx, int32_t owner, uint64_t key, const ElementIndex& k) {
    int32_t offset = ctx->getSignalOffset(owner, key);
    const int32_t* sizes = ctx->getSignalSizes(owner, key);
    return {owner, offset + resolveIndex(ctx, k) * sizes[1]};
}
inline Sig element(Tarvex_CalcWit* ctx, int32_t owner, uint64_t key, const ElementIndex& i,
                   const ElementIndex& j) {
    int32_t offset = ctx->getSignalOffset(owner, key);
    const int32_t* sizes = ctx->getSignalSizes(owner, key);
    return {owner, offset + resolveIndex(ctx, i) * sizes[1] + resolveIndex(ctx, j) * sizes[2]};
}

// Signals of the running component.
inline Sig own(Tarvex_CalcWit* ctx, uint64_t key) {
    return scalar(ctx, ctx->currentComponent, key);
}
inline Sig own(Tarvex_CalcWit* ctx, uint64_t key, const ElementIndex& k) {
    return element(ctx, ctx->currentComponent, key, k);
}
inline Sig own(Tarvex_CalcWit* ctx, uint64_t key, const ElementIndex& i, const ElementIndex& j) {
    return element(ctx, ctx->currentComponent, key, i, j);
}

// A single sub-component of the running component.
inline int32_t sub(Tarvex_CalcWit* ctx, uint64_t key) {
    return ctx->getSubComponentOffset(ctx->currentComponent, key);
}

// Element k of a sub-component array of the running component.
inline int32_t subElement(Tarvex_CalcWit* ctx, uint64_t key, const ElementIndex& k) {
    int32_t offset = ctx->getSubComponentOffset(ctx->currentComponent, key);
    const int32_t* sizes = ctx->getSubComponentSizes(ctx->currentComponent, key);
    return offset + resolveIndex(ctx, k) * sizes[1];
}

// Signals of a single sub-component of the running component: the sub-component is resolved
// first, then its signal.
inline Sig inSub(Tarvex_CalcWit* ctx, uint64_t subKey, uint64_t key) {
    return scalar(ctx, sub(ctx, subKey), key);
}
inline Sig inSub(Tarvex_CalcWit* ctx, uint64_t subKey, uint64_t key, const ElementIndex& k) {
    return element(ctx, sub(ctx, subKey), key, k);
}
inline Sig inSub(Tarvex_CalcWit* ctx, uint64_t subKey, uint64_t key, const ElementIndex& i,
                 const ElementIndex& j) {
    return element(ctx, sub(ctx, subKey), key, i, j);
}

inline void read(Tarvex_CalcWit* ctx, Sig s, mpz_t* t) {
    ctx->getSignal(s.owner, s.index, t);
}
inline void store(Tarvex_CalcWit* ctx, Sig s, const mpz_t* v) {
    ctx->setSignal(s.owner, s.index, v);
}

// Stores a decimal constant, parsed into its temporary once the destination is resolved.
inline void storeConstant(Tarvex_CalcWit* ctx, Sig to, mpz_t* t, const char* text) {
    store(ctx, to, constant(t, text));
}

// A copy into a sub-component's input. Written as copyIn(ctx, t, {to, from}): the braced list
// resolves the destination before the source, then the source is read and stored.
struct Route {
    Sig to;
    Sig from;
};
inline void copyIn(Tarvex_CalcWit* ctx, mpz_t* t, const Route& r) {
    read(ctx, r.from, t);
    store(ctx, r.to, t);
}

// A copy into element k of the running component's own array signal `key`: the source (already
// resolved by the caller) is read first, then the destination is resolved and stored.
inline void copyOut(Tarvex_CalcWit* ctx, mpz_t* t, Sig from, uint64_t key, const ElementIndex& k) {
    read(ctx, from, t);
    store(ctx, own(ctx, key, k), t);
}

// The temporaries of a counted loop: counter, counter + 1, bound, and the recomputed condition.
struct Loop {
    mpz_t* counter;
    mpz_t* next;
    mpz_t* bound;
    mpz_t* condition;
};

// Runs body() while the condition holds: first `firstCondition`, then after every iteration the
// counter steps by constOne (add, then copyn back) and the condition is lt(counter, bound).
template <class Body>
void loopWhile(Tarvex_CalcWit* ctx, const mpz_t* firstCondition, const Loop& loop, Body body) {
    ZqField* f = ctx->fieldArith;
    const mpz_t* condition = firstCondition;
    while (f->isTrue(condition)) {
        body();
        f->add(loop.next, loop.counter, &f->constOne);
        f->copyn(loop.counter, loop.next, 1);
        f->lt(loop.condition, loop.counter, loop.bound);
        condition = loop.condition;
    }
}

}  // namespace component_code
