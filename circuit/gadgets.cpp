// MultiMux4, BabyAdd and Num2Bits: the component functions shared by every instance.
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "circuit/component_code.hpp"
#include "circuit/functions.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

using FieldOp = void (ZqField::*)(mpz_t*, const mpz_t*, const mpz_t*);
constexpr FieldOp kAdd = &ZqField::add;
constexpr FieldOp kSub = &ZqField::sub;
constexpr FieldOp kMul = &ZqField::mul;
constexpr FieldOp kDiv = &ZqField::div;
constexpr FieldOp kPow = &ZqField::pow;
constexpr FieldOp kShr = &ZqField::shr;
constexpr FieldOp kBand = &ZqField::band;

// One field operation and its operands. Written as apply({op, a, b}): a braced list evaluates
// left to right, so the operands are read in the order they are written.
struct Op {
    FieldOp fn;
    const mpz_t* a;
    const mpz_t* b;
};

// The N temporaries of one run of a component function, all taken at entry. The decimal
// constants among them are parsed there too; the others are handed out one per value, in the
// order the function needs them, and a loop body gets the same ones in every iteration.
template <int N>
class Frame {
public:
    Frame(Tarvex_CalcWit* context, std::initializer_list<const char*> constants)
        : ctx(context), temps_(context) {
        if (constants.size() > kMaxConstants || constants.size() > static_cast<size_t>(N)) {
            fail("too many constants");
        }
        for (const char* text : constants) {
            constants_[constantCount_++] = {text, component_code::constant(temps_[next_], text)};
            taken_ = ++next_;
        }
    }

    // The next unused temporary that was parsed from `text` at entry.
    mpz_t* constant(const char* text) {
        for (int k = 0; k < constantCount_; ++k) {
            const uint32_t bit = 1u << k;
            if ((used_ & bit) == 0 && std::strcmp(constants_[k].text, text) == 0) {
                used_ |= bit;
                everUsed_ |= bit;
                return constants_[k].value;
            }
        }
        fail("constant not taken at entry");
    }

    // The next temporary that holds no value yet (it reads as 0 until written).
    mpz_t* fresh() {
        if (next_ == N) fail("more temporaries needed than taken");
        mpz_t* t = temps_[next_++];
        taken_ = std::max(taken_, next_);
        return t;
    }

    const mpz_t* read(Sig s) {
        mpz_t* t = fresh();
        component_code::read(ctx, s, t);
        return t;
    }
    template <class... At>
    const mpz_t* readOwn(uint64_t key, const At&... at) {
        return read(own(ctx, key, at...));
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

    template <class Body>
    void loop(const mpz_t* firstCondition, const Loop& counted, Body body) {
        const int bodyStart = next_;
        const uint32_t constantsBefore = used_;
        loopWhile(ctx, firstCondition, counted, [&] {
            next_ = bodyStart;
            used_ = constantsBefore;
            body();
        });
    }

    // Guards the counts against the code: every temporary and every constant found its use.
    void finish() const {
        const uint32_t all = constantCount_ == 0 ? 0 : ~0u >> (32 - constantCount_);
        if (taken_ != N || everUsed_ != all) fail("temporaries taken but not used");
    }

    Tarvex_CalcWit* const ctx;

private:
    static constexpr size_t kMaxConstants = 32;
    struct Constant {
        const char* text;
        mpz_t* value;
    };

    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "component code: %s\n", what);
        std::abort();
    }

    Temporaries<N> temps_;
    std::array<Constant, kMaxConstants> constants_{};
    int constantCount_ = 0;
    int next_ = 0;
    int taken_ = 0;
    uint32_t used_ = 0;
    uint32_t everUsed_ = 0;
};

namespace mux {

using MuxFrame = Frame<431>;

// A multiplier of a term: a stored product of selectors, one selector, or none.
struct Factor {
    uint64_t product;  // key of the product signal, or 0
    int32_t selector;  // muxSelect element when no product, or -1 for none
};
constexpr Factor productFactor(uint64_t key) {
    return {key, -1};
}
constexpr Factor selectorFactor(int32_t k) {
    return {0, k};
}
constexpr Factor kNoFactor{0, -1};

constexpr bool hasFactor(const Factor& factor) {
    return factor.product != 0 || factor.selector >= 0;
}

const mpz_t* readFactor(MuxFrame& frame, const Factor& factor) {
    if (factor.product != 0) return frame.readOwn(factor.product);
    return frame.readOwn(key::muxSelect, factor.selector);
}

// The products the terms multiply by; prod210 builds on prod21, stored before it.
struct Product {
    uint64_t key;
    Factor left;
    Factor right;
};
constexpr Product kProducts[] = {
    {key::prod10, selectorFactor(1), selectorFactor(0)},
    {key::prod20, selectorFactor(2), selectorFactor(0)},
    {key::prod21, selectorFactor(2), selectorFactor(1)},
    {key::prod210, productFactor(key::prod21), selectorFactor(0)},
};

// The product of the selectors of a term other than selector 3, which out applies once.
constexpr Factor multiplierOf(unsigned selectors) {
    switch (selectors & 0x7u) {
        case 0x7u:
            return productFactor(key::prod210);
        case 0x6u:
            return productFactor(key::prod21);
        case 0x5u:
            return productFactor(key::prod20);
        case 0x3u:
            return productFactor(key::prod10);
        case 0x4u:
            return selectorFactor(2);
        case 0x2u:
            return selectorFactor(1);
        case 0x1u:
            return selectorFactor(0);
        default:
            return kNoFactor;
    }
}

constexpr int popcount(unsigned v) {
    int n = 0;
    for (; v != 0; v &= v - 1) ++n;
    return n;
}

struct Choice {
    int32_t index;
    bool negative;
};

// A term named by its set of selectors (bit k for selector k): the signed choices of its
// bracket and its multiplier.
struct Row {
    uint64_t key;
    unsigned selectors;
    Factor multiplier;
    std::array<Choice, 16> choices;
    int count;
};

// The bracket holds every choice whose bits lie in the set, highest first, negated when an odd
// number of the set's selectors is missing from its bits: the coefficient of the monomial.
constexpr Row makeRow(uint64_t key, unsigned selectors) {
    Row row{key, selectors, multiplierOf(selectors), {}, 0};
    for (int j = 15; j >= 0; --j) {
        const unsigned bits = static_cast<unsigned>(j);
        if ((bits & ~selectors) != 0) continue;
        row.choices[row.count++] = {j, popcount(selectors & ~bits) % 2 == 1};
    }
    return row;
}

// In store order: the eight terms with selector 3 first, then the eight without it.
constexpr std::array<Row, 16> kRows = {
    makeRow(key::term3210, 0xF), makeRow(key::term321, 0xE), makeRow(key::term320, 0xD),
    makeRow(key::term310, 0xB),  makeRow(key::term32, 0xC),  makeRow(key::term31, 0xA),
    makeRow(key::term30, 0x9),   makeRow(key::term3, 0x8),   makeRow(key::term210, 0x7),
    makeRow(key::term21, 0x6),   makeRow(key::term20, 0x5),  makeRow(key::term10, 0x3),
    makeRow(key::term2, 0x4),    makeRow(key::term1, 0x2),   makeRow(key::term0, 0x1),
    makeRow(key::termBase, 0x0),
};
constexpr int kUpperRows = 8;
static_assert(kRows[kUpperRows - 1].selectors == 0x8 && kRows[kUpperRows].selectors == 0x7);
static_assert(kRows[0].count == 16 && kRows[7].count == 2 && kRows[15].count == 1);
static_assert(kRows[7].choices[0].index == 8 && kRows[7].choices[1].negative);

// Reads `count` values left to right and combines each after the first into the running
// result, the form of every sum here.
template <class ReadAt, class OpAt>
const mpz_t* fold(MuxFrame& frame, int count, ReadAt readAt, OpAt opAt) {
    const mpz_t* acc = readAt(0);
    for (int n = 1; n < count; ++n) acc = frame.apply({opAt(n), acc, readAt(n)});
    return acc;
}

const mpz_t* term(MuxFrame& frame, const Row& row, const ElementIndex& i) {
    const mpz_t* bracket = fold(
        frame, row.count,
        [&](int n) { return frame.readOwn(key::muxChoices, i, row.choices[n].index); },
        [&](int n) { return row.choices[n].negative ? kSub : kAdd; });
    if (!hasFactor(row.multiplier)) return bracket;
    return frame.apply({kMul, bracket, readFactor(frame, row.multiplier)});
}

const mpz_t* sumOfTerms(MuxFrame& frame, int firstRow, const ElementIndex& i) {
    return fold(
        frame, kUpperRows, [&](int n) { return frame.readOwn(kRows[firstRow + n].key, i); },
        [](int) { return kAdd; });
}

// Coordinate i of every term, then of out, each stored as soon as it is formed.
void coordinatePass(MuxFrame& frame, const ElementIndex& i) {
    for (const Row& row : kRows) frame.storeOwn(row.key, i, term(frame, row, i));
    const mpz_t* upper = sumOfTerms(frame, 0, i);
    const mpz_t* scaled = frame.apply({kMul, upper, frame.readOwn(key::muxSelect, 3)});
    const mpz_t* lower = sumOfTerms(frame, kUpperRows, i);
    frame.storeOwn(key::out, i, frame.apply({kAdd, scaled, lower}));
}

}  // namespace mux

namespace babyadd {

using AddFrame = Frame<64>;

constexpr char kA[] = "168700";
constexpr char kMinusA[] =
    "21888242871839275222246405745257275088548364400416034343698204186575808326917";
constexpr char kD[] = "168696";
constexpr char kOne[] = "1";

// One coordinate of the sum: numerator / (1 ± d·prodCross), then the check that the divisor
// times the stored quotient gives the numerator back.
struct SumCoordinate {
    uint64_t sum;
    FieldOp divisorOp;
    const mpz_t* (*numerator)(AddFrame&);
    const char* label;
};

const mpz_t* numeratorX(AddFrame& frame) {
    return frame.apply({kAdd, frame.readOwn(key::prodXY), frame.readOwn(key::prodYX)});
}

// y1·y2 − a·x1·x2 without forming x1·x2: prodMixed + a·prodXY − prodYX.
const mpz_t* numeratorY(AddFrame& frame) {
    const mpz_t* mixed =
        frame.apply({kAdd, frame.readOwn(key::prodMixed),
                     frame.apply({kMul, frame.constant(kA), frame.readOwn(key::prodXY)})});
    return frame.apply({kSub, mixed, frame.readOwn(key::prodYX)});
}

const SumCoordinate kSumX{key::sumX, kAdd, numeratorX, "circuits/babyjub:45:4"};
const SumCoordinate kSumY{key::sumY, kSub, numeratorY, "circuits/babyjub:48:4"};

const mpz_t* divisor(AddFrame& frame, const SumCoordinate& c) {
    return frame.apply({c.divisorOp, frame.constant(kOne),
                        frame.apply({kMul, frame.constant(kD), frame.readOwn(key::prodCross)})});
}

void storeAndCheck(AddFrame& frame, const SumCoordinate& c) {
    const mpz_t* numerator = c.numerator(frame);
    frame.storeOwn(c.sum, frame.apply({kDiv, numerator, divisor(frame, c)}));
    const mpz_t* left = frame.apply({kMul, divisor(frame, c), frame.readOwn(c.sum)});
    const mpz_t* right = c.numerator(frame);
    frame.ctx->checkConstraint(left, right, c.label);
}

}  // namespace babyadd

namespace bits {

using BitsFrame = Frame<38>;

constexpr char kBitLabel[] = "circuits/bitify:31:8";
constexpr char kSumLabel[] = "circuits/bitify:35:4";

// Bit `at` of in, shifted down by `shift`: stored, checked to be 0 or 1 by b·(b − 1) = 0, and
// added with weight() to `addend` into the running sum.
template <class Weight>
void splitBit(BitsFrame& frame, const ElementIndex& at, const mpz_t* shift, Weight weight,
              const mpz_t* addend, mpz_t* sum) {
    const mpz_t* in = frame.readOwn(key::in);
    const mpz_t* shifted = frame.apply({kShr, in, shift});
    frame.storeOwn(key::out, at, frame.apply({kBand, shifted, frame.constant("1")}));

    const mpz_t* first = frame.readOwn(key::out, at);
    const mpz_t* less = frame.apply({kSub, frame.readOwn(key::out, at), frame.constant("1")});
    const mpz_t* left = frame.apply({kMul, first, less});
    frame.ctx->checkConstraint(left, frame.fresh(), kBitLabel);

    const mpz_t* bit = frame.readOwn(key::out, at);
    const mpz_t* weighted = frame.apply({kMul, bit, weight()});
    frame.ctx->fieldArith->copyn(sum, frame.apply({kAdd, addend, weighted}), 1);
}

}  // namespace bits

}  // namespace

void MultiMux4_e43006c194d99269(Tarvex_CalcWit* ctx) {
    mux::MuxFrame frame(ctx, {"2"});
    for (const mux::Product& p : mux::kProducts) {
        const mpz_t* left = mux::readFactor(frame, p.left);
        const mpz_t* right = mux::readFactor(frame, p.right);
        frame.storeOwn(p.key, frame.apply({kMul, left, right}));
    }
    mux::coordinatePass(frame, fixedAt(0));

    mpz_t* condition = constant(frame.fresh(), "1");
    mpz_t* counter = constant(frame.fresh(), "1");
    frame.loop(condition, {counter, frame.fresh(), frame.constant("2"), frame.fresh()},
               [&] { mux::coordinatePass(frame, counterAt(counter)); });
    frame.finish();
}

void BabyAdd_4d10bd4b8f5eb590(Tarvex_CalcWit* ctx) {
    using namespace babyadd;
    AddFrame frame(ctx, {kMinusA, kOne, kD, kOne, kD, kA, kOne, kD, kOne, kD, kA});
    frame.storeOwn(key::prodXY,
                   frame.apply({kMul, frame.readOwn(key::leftX), frame.readOwn(key::rightY)}));
    frame.storeOwn(key::prodYX,
                   frame.apply({kMul, frame.readOwn(key::leftY), frame.readOwn(key::rightX)}));

    const mpz_t* scaledX = frame.apply({kMul, frame.constant(kMinusA), frame.readOwn(key::leftX)});
    const mpz_t* left = frame.apply({kAdd, scaledX, frame.readOwn(key::leftY)});
    const mpz_t* right =
        frame.apply({kAdd, frame.readOwn(key::rightX), frame.readOwn(key::rightY)});
    frame.storeOwn(key::prodMixed, frame.apply({kMul, left, right}));

    frame.storeOwn(key::prodCross,
                   frame.apply({kMul, frame.readOwn(key::prodXY), frame.readOwn(key::prodYX)}));
    storeAndCheck(frame, kSumX);
    storeAndCheck(frame, kSumY);
    frame.finish();
}

void Num2Bits_615abe7f710c8f9d(Tarvex_CalcWit* ctx) {
    bits::BitsFrame frame(ctx, {"0", "1", "1", "1", "0", "1", "1", "2", "250"});
    mpz_t* sum = frame.fresh();
    // Bit 0 has shift 0 and weight 1, and starts the sum from 0.
    const mpz_t* shift0 = frame.constant("0");
    const mpz_t* start = frame.constant("0");
    auto unitWeight = [&] { return frame.constant("1"); };
    bits::splitBit(frame, fixedAt(0), shift0, unitWeight, start, sum);

    mpz_t* counter = constant(frame.fresh(), "1");
    mpz_t* condition = constant(frame.fresh(), "1");
    // Bit i has weight 2^i, raised afresh in every iteration.
    auto weight = [&] { return frame.apply({kPow, frame.constant("2"), counter}); };
    frame.loop(condition, {counter, frame.fresh(), frame.constant("250"), frame.fresh()},
               [&] { bits::splitBit(frame, counterAt(counter), counter, weight, sum, sum); });

    const mpz_t* in = frame.readOwn(key::in);
    ctx->checkConstraint(sum, in, bits::kSumLabel);
    frame.finish();
}
