// MultiMux4, BabyAdd and Num2Bits: the component functions shared by every instance.
#include <gmp.h>

#include <array>
#include <cstdint>

#include "circuit/component_code.hpp"
#include "circuit/functions.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

namespace mux {

constexpr size_t kProductValues = 12;  // 8 reads, 4 results
constexpr size_t kPassValues = 207;    // 112 reads, 95 results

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

const mpz_t* readFactor(Frame& frame, const Factor& factor) {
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
const mpz_t* fold(Frame& frame, int count, ReadAt readAt, OpAt opAt) {
    const mpz_t* acc = readAt(0);
    for (int n = 1; n < count; ++n) acc = frame.apply({opAt(n), acc, readAt(n)});
    return acc;
}

const mpz_t* term(Frame& frame, const Row& row, const ElementIndex& i) {
    const mpz_t* bracket = fold(
        frame, row.count,
        [&](int n) { return frame.readOwn(key::muxChoices, i, row.choices[n].index); },
        [&](int n) { return row.choices[n].negative ? kSub : kAdd; });
    if (!hasFactor(row.multiplier)) return bracket;
    return frame.apply({kMul, bracket, readFactor(frame, row.multiplier)});
}

const mpz_t* sumOfTerms(Frame& frame, int firstRow, const ElementIndex& i) {
    return fold(
        frame, kUpperRows, [&](int n) { return frame.readOwn(kRows[firstRow + n].key, i); },
        [](int) { return kAdd; });
}

// Coordinate i of every term, then of out, each stored as soon as it is formed.
void coordinatePass(Frame frame, const ElementIndex& i) {
    for (const Row& row : kRows) frame.storeOwn(row.key, i, term(frame, row, i));
    const mpz_t* upper = sumOfTerms(frame, 0, i);
    const mpz_t* scaled = frame.apply({kMul, upper, frame.readOwn(key::muxSelect, 3)});
    const mpz_t* lower = sumOfTerms(frame, kUpperRows, i);
    frame.storeOwn(key::out, i, frame.apply({kAdd, scaled, lower}));
}

}  // namespace mux

namespace babyadd {

constexpr size_t kValues = 53;  // 26 reads, 27 results

constexpr char kA[] = "168700";
constexpr char kMinusA[] =
    "21888242871839275222246405745257275088548364400416034343698204186575808326917";
constexpr char kD[] = "168696";

// Each numerator and divisor is formed twice, for the quotient and for its check, and each time
// from constants of its own.
struct Constants {
    const mpz_t* a;  // for y only
    const mpz_t* one;
    const mpz_t* d;
};

// One coordinate of the sum: numerator / (1 ± d·prodCross), then the check that the divisor
// times the stored quotient gives the numerator back.
struct SumCoordinate {
    uint64_t sum;
    FieldOp divisorOp;
    const mpz_t* (*numerator)(Frame&, const Constants&);
    const char* label;
};

const mpz_t* numeratorX(Frame& frame, const Constants&) {
    return frame.apply({kAdd, frame.readOwn(key::prodXY), frame.readOwn(key::prodYX)});
}

// y1·y2 − a·x1·x2 without forming x1·x2: prodMixed + a·prodXY − prodYX.
const mpz_t* numeratorY(Frame& frame, const Constants& k) {
    const mpz_t* mixed = frame.apply({kAdd, frame.readOwn(key::prodMixed),
                                      frame.apply({kMul, k.a, frame.readOwn(key::prodXY)})});
    return frame.apply({kSub, mixed, frame.readOwn(key::prodYX)});
}

const SumCoordinate kSumX{key::sumX, kAdd, numeratorX, "circuits/babyjub:45:4"};
const SumCoordinate kSumY{key::sumY, kSub, numeratorY, "circuits/babyjub:48:4"};

const mpz_t* divisor(Frame& frame, const SumCoordinate& c, const Constants& k) {
    return frame.apply(
        {c.divisorOp, k.one, frame.apply({kMul, k.d, frame.readOwn(key::prodCross)})});
}

void storeAndCheck(Frame& frame, const SumCoordinate& c, const Constants& forQuotient,
                   const Constants& forCheck) {
    const mpz_t* numerator = c.numerator(frame, forQuotient);
    frame.storeOwn(c.sum, frame.apply({kDiv, numerator, divisor(frame, c, forQuotient)}));
    const mpz_t* left = frame.apply({kMul, divisor(frame, c, forCheck), frame.readOwn(c.sum)});
    const mpz_t* right = c.numerator(frame, forCheck);
    frame.ctx->checkConstraint(left, right, c.label);
}

}  // namespace babyadd

namespace bits {

constexpr char kBitLabel[] = "circuits/bitify:31:8";
constexpr char kSumLabel[] = "circuits/bitify:35:4";

// The temporaries for splitting off one bit; bit 0 has one set and the loop another.
struct BitStep {
    explicit BitStep(Temporaries& t)
        : mask(t.takeConstant("1")), one(t.takeConstant("1")), values(t, 11) {}
    const mpz_t* mask;
    const mpz_t* one;
    Frame values;  // 4 reads, 6 results and the zero of the check
};

// Bit `at` of in, shifted down by `shift`: stored, checked to be 0 or 1 by b·(b − 1) = 0, and
// added with weight() to `addend` into the running sum.
template <class Weight>
void splitBit(const BitStep& step, const ElementIndex& at, const mpz_t* shift, Weight weight,
              const mpz_t* addend, mpz_t* sum) {
    Frame frame = step.values;
    const mpz_t* in = frame.readOwn(key::in);
    const mpz_t* shifted = frame.apply({kShr, in, shift});
    frame.storeOwn(key::out, at, frame.apply({kBand, shifted, step.mask}));

    const mpz_t* first = frame.readOwn(key::out, at);
    const mpz_t* less = frame.apply({kSub, frame.readOwn(key::out, at), step.one});
    const mpz_t* left = frame.apply({kMul, first, less});
    frame.ctx->checkConstraint(left, frame.fresh(), kBitLabel);

    const mpz_t* bit = frame.readOwn(key::out, at);
    const mpz_t* weighted = frame.apply({kMul, bit, weight()});
    frame.ctx->fieldArith->copyn(sum, frame.apply({kAdd, addend, weighted}), 1);
}

}  // namespace bits

}  // namespace

void MultiMux4_e43006c194d99269(Tarvex_CalcWit* ctx) {
    Temporaries t(ctx);
    Frame products(t, mux::kProductValues);
    const Frame firstPass(t, mux::kPassValues);
    const Frame laterPass(t, mux::kPassValues);
    mpz_t* condition = t.take();
    const Loop coordinates{t.take(), t.take(), t.takeConstant("2"), t.take()};

    for (const mux::Product& p : mux::kProducts) {
        const mpz_t* left = mux::readFactor(products, p.left);
        const mpz_t* right = mux::readFactor(products, p.right);
        products.storeOwn(p.key, products.apply({kMul, left, right}));
    }
    mux::coordinatePass(firstPass, fixedAt(0));

    constant(condition, "1");
    constant(coordinates.counter, "1");
    loopWhile(ctx, condition, coordinates,
              [&] { mux::coordinatePass(laterPass, counterAt(coordinates.counter)); });
}

void BabyAdd_4d10bd4b8f5eb590(Tarvex_CalcWit* ctx) {
    using namespace babyadd;
    Temporaries t(ctx);
    const mpz_t* minusA = t.takeConstant(kMinusA);
    const Constants xQuotient{nullptr, t.takeConstant("1"), t.takeConstant(kD)};
    const Constants xCheck{nullptr, t.takeConstant("1"), t.takeConstant(kD)};
    const Constants yQuotient{t.takeConstant(kA), t.takeConstant("1"), t.takeConstant(kD)};
    const Constants yCheck{t.takeConstant(kA), t.takeConstant("1"), t.takeConstant(kD)};
    Frame frame(t, kValues);

    frame.storeOwn(key::prodXY,
                   frame.apply({kMul, frame.readOwn(key::leftX), frame.readOwn(key::rightY)}));
    frame.storeOwn(key::prodYX,
                   frame.apply({kMul, frame.readOwn(key::leftY), frame.readOwn(key::rightX)}));

    const mpz_t* scaledX = frame.apply({kMul, minusA, frame.readOwn(key::leftX)});
    const mpz_t* left = frame.apply({kAdd, scaledX, frame.readOwn(key::leftY)});
    const mpz_t* right =
        frame.apply({kAdd, frame.readOwn(key::rightX), frame.readOwn(key::rightY)});
    frame.storeOwn(key::prodMixed, frame.apply({kMul, left, right}));

    frame.storeOwn(key::prodCross,
                   frame.apply({kMul, frame.readOwn(key::prodXY), frame.readOwn(key::prodYX)}));
    storeAndCheck(frame, kSumX, xQuotient, xCheck);
    storeAndCheck(frame, kSumY, yQuotient, yCheck);
}

void Num2Bits_615abe7f710c8f9d(Tarvex_CalcWit* ctx) {
    Temporaries t(ctx);
    mpz_t* sum = t.take();
    const mpz_t* firstShift = t.takeConstant("0");
    const bits::BitStep firstBit(t);
    const mpz_t* firstWeight = t.takeConstant("1");
    const mpz_t* emptySum = t.takeConstant("0");
    mpz_t* i = t.take();
    mpz_t* condition = t.take();
    const bits::BitStep laterBit(t);
    const mpz_t* two = t.takeConstant("2");
    mpz_t* power = t.take();
    const Loop laterBits{i, t.take(), t.takeConstant("250"), t.take()};
    mpz_t* in = t.take();

    bits::splitBit(
        firstBit, fixedAt(0), firstShift, [&] { return firstWeight; }, emptySum, sum);

    // Bit i has weight 2^i, raised afresh in every iteration.
    auto weight = [&] {
        ctx->fieldArith->pow(power, two, i);
        return power;
    };
    constant(i, "1");
    constant(condition, "1");
    loopWhile(ctx, condition, laterBits,
              [&] { bits::splitBit(laterBit, counterAt(i), i, weight, sum, sum); });

    read(ctx, own(ctx, key::in), in);
    ctx->checkConstraint(sum, in, bits::kSumLabel);
}
