// The common form of component code: temporaries taken at entry and given back in order, every
// name resolved again on each access, copies between signals, loops over field-element counters.
#pragma once

#include <gmp.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "c/calcwit.hpp"

namespace component_code {

// A resolved signal: its owner component (the index stores and reads are made under) and index.
struct Sig {
    int32_t owner;
    int32_t index;
};

// Parses a decimal constant into its temporary.
inline mpz_t* constant(mpz_t* t, const char* text) {
    mpz_set_str(*t, text, 10);
    return t;
}

// The temporaries of one run of a component function: taken one by one at entry, given back in
// the order taken.
class Temporaries {
public:
    explicit Temporaries(Tarvex_CalcWit* ctx) : ctx_(ctx) {}
    ~Temporaries() {
        for (size_t i = 0; i < taken_; ++i)
            ctx_->freeBigInts(groups_[i].integers, groups_[i].count);
    }
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;

    // A group of `count` integers, each 0.
    mpz_t* take(int32_t count = 1) {
        Group& group = groups_.at(taken_);
        group = {ctx_->allocBigInts(count), count};
        ++taken_;
        return group.integers;
    }
    // One integer, parsed from `text` before the next is taken.
    const mpz_t* takeConstant(const char* text) { return constant(take(), text); }

private:
    friend class Frame;
    struct Group {
        mpz_t* integers;
        int32_t count;
    };
    static constexpr size_t kMostGroups = 431;  // those of MultiMux4

    Tarvex_CalcWit* ctx_;
    std::array<Group, kMostGroups> groups_;
    size_t taken_ = 0;
};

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
    const mpz_t* bound;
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

using FieldOp = void (ZqField::*)(mpz_t*, const mpz_t*, const mpz_t*);
constexpr FieldOp kAdd = &ZqField::add;
constexpr FieldOp kSub = &ZqField::sub;
constexpr FieldOp kMul = &ZqField::mul;
constexpr FieldOp kDiv = &ZqField::div;
constexpr FieldOp kShr = &ZqField::shr;
constexpr FieldOp kBand = &ZqField::band;

// One field operation and its operands. Written as apply({op, a, b}): a braced list evaluates
// left to right, so the operands are read in the order they are written.
struct Op {
    FieldOp fn;
    const mpz_t* a;
    const mpz_t* b;
};

// The nameless temporaries of a stretch of arithmetic: taken together at entry, then handed out
// one for each value read or computed. A copy hands the same ones out again, as a loop body needs.
class Frame {
public:
    Frame(Temporaries& temporaries, size_t count)
        : ctx(temporaries.ctx_),
          temporaries_(temporaries),
          next_(temporaries.taken_),
          end_(next_ + count) {
        for (size_t i = 0; i < count; ++i) temporaries.take();
    }

    // The next temporary; it is 0 until it is first written.
    mpz_t* fresh() {
        if (next_ == end_)
            throw std::logic_error("component code needs more temporaries than it took");
        return temporaries_.groups_[next_++].integers;
    }

    template <class... At>
    const mpz_t* readOwn(uint64_t key, const At&... at) {
        mpz_t* t = fresh();
        read(ctx, own(ctx, key, at...), t);
        return t;
    }

    // The value is formed before the call, so the destination is resolved after the source.
    void storeOwn(uint64_t key, const mpz_t* value) { store(ctx, own(ctx, key), value); }
    void storeOwn(uint64_t key, const ElementIndex& at, const mpz_t* value) {
        store(ctx, own(ctx, key, at), value);
    }

    const mpz_t* apply(const Op& op) {
        mpz_t* r = fresh();
        (ctx->fieldArith->*op.fn)(r, op.a, op.b);
        return r;
    }

    Tarvex_CalcWit* const ctx;

private:
    const Temporaries& temporaries_;
    size_t next_;
    size_t end_;
};

}  // namespace component_code
