// MultiMux4, BabyAdd and Num2Bits, each run alone on the circuit's own tables: the test stores a
// component's inputs, the last store runs it, and its signals are compared with values computed
// here from the formulas.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "circuit/keys.hpp"
#include "tests/support/circuit_run.hpp"
#include "tests/support/curve.hpp"

using namespace support;

namespace {

// Uniform values below p from a fixed seed, so every run sees the same ones.
class Random {
public:
    explicit Random(unsigned long seed) { state_.seed(seed); }
    // Draws advance one shared state, so the value a call returns depends on the calls before it.
    // Adding or reordering draws changes the values that follow, even with the same seed.
    mpz_class belowP() { return state_.get_z_range(kP); }

private:
    gmp_randclass state_{gmp_randinit_mt};
};

// Element `at` of a signal, through the context's own lookups: each index weighs by the
// sizes entry after its dimension's.
int32_t signalOf(CircuitRun& run, int32_t component, uint64_t key,
                 std::initializer_list<int32_t> at = {}) {
    // The pre-increment skips entry 0, so the first index is weighed by entry 1. With sizes {2, 1,
    // 0}, index 1 adds 1 * 1 to the offset. With no indices the offset comes back unchanged, which
    // suits scalars. Nothing checks the range, so a list longer than the signal's dimensions would
    // read past its sizes.
    const int32_t* sizes = run.ctx.getSignalSizes(component, key);
    int32_t s = run.ctx.getSignalOffset(component, key);
    for (int32_t k : at) s += k * *++sizes;
    return s;
}

// ---- MultiMux4: component 67, the multiplexer of the first segment's window 0.

constexpr int32_t kMux = 67;

using Choices = std::array<std::array<mpz_class, 16>, 2>;
using Selectors = std::array<mpz_class, 4>;

Choices randomChoices(unsigned long seed) {
    Random random(seed);
    Choices c;
    // One set takes both coordinates, so a choice that turned up in the wrong coordinate would
    // also show as a wrong value.
    std::set<mpz_class> seen;
    for (auto& coordinate : c) {
        for (mpz_class& choice : coordinate) {
            choice = random.belowP();
            seen.insert(choice);
        }
    }
    EXPECT_EQ(seen.size(), 32u) << "choices must be distinct to tell them apart";
    return c;
}

// Stores the choices, then the selectors; the last selector completes the component. The trace is
// left with that last store and everything the component stores.
void runMux(CircuitRun& run, const Choices& c, const Selectors& s) {
    // The selectors have to wait until all 32 choices are stored, because the run happens inside
    // the store of the last pending input and reads the choices there.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 16; ++j)
            run.store(kMux, signalOf(run, kMux, key::muxChoices, {i, j}), c[i][j]);
    }
    for (int k = 0; k < 3; ++k) run.store(kMux, signalOf(run, kMux, key::muxSelect, {k}), s[k]);
    // Clearing here drops the 35 earlier input stores, so the trace begins at selector 3 and can
    // be compared whole.
    run.trace.clear();
    run.store(kMux, signalOf(run, kMux, key::muxSelect, {3}), s[3]);
}

// Valid only after runMux: loading a signal that has not been stored ends the process instead of
// failing one expectation.
mpz_class muxSignal(CircuitRun& run, uint64_t key, std::initializer_list<int32_t> at = {}) {
    return run.load(signalOf(run, kMux, key, at));
}

// The multilinear polynomial the multiplexer evaluates: sum over m of c[m] times, for each
// selector k, s_k when bit k of m is set and 1 - s_k when it is not.
mpz_class multilinear(const std::array<mpz_class, 16>& c, const Selectors& s) {
    mpz_class sum = 0;
    for (int m = 0; m < 16; ++m) {
        mpz_class weight = c[m];
        // The explicit mpz_class gives both branches of the conditional one type, since 1 - s[k]
        // is a GMP expression object. For selectors 2, 0, 0, 0 the weights are -1 for m = 0, 2 for
        // m = 1 and 0 for the rest, which gives 2 * c[1] - c[0].
        for (int k = 0; k < 4; ++k) weight *= ((m >> k) & 1) ? s[k] : mpz_class(1 - s[k]);
        sum = sum + weight;
    }
    // Selectors above 1 make 1 - s[k] negative, so the exact sum can be negative or far larger
    // than p. One reduction at the end is enough.
    return modP(sum);
}

TEST(MultiMux4, EveryBitPatternPicksItsChoice) {
    const Choices c = randomChoices(20260101);
    struct Case {
        Selectors selectors;
        int chosen;
    };
    std::vector<Case> cases;
    for (int m = 0; m < 16; ++m) {
        // Selector k takes bit k of m, lowest first: m = 11 gives selectors 1, 1, 0, 1.
        cases.push_back({{m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1}, m});
    }
    for (const auto& [selectors, chosen] : cases) {
        SCOPED_TRACE("choice " + std::to_string(chosen));
        // A signal can be stored only once per context, so each pattern needs a fresh run.
        CircuitRun run;
        runMux(run, c, selectors);
        EXPECT_EQ(muxSignal(run, key::out, {0}), c[0][chosen]);
        EXPECT_EQ(muxSignal(run, key::out, {1}), c[1][chosen]);
    }
}

TEST(MultiMux4, SelectorTwoIsTakenAsItIs) {
    const Choices c = randomChoices(20260102);
    CircuitRun run;
    runMux(run, c, {2, 0, 0, 0});

    // Each product has selector 1 or selector 2 as a factor, and both are 0 here. The 2 in
    // selector 0 therefore cannot show in them.
    for (uint64_t product : {key::prod10, key::prod20, key::prod21, key::prod210}) {
        EXPECT_EQ(muxSignal(run, product), 0);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("coordinate " + std::to_string(i));
        const auto& x = c[i];
        struct Case {
            const char* name;
            uint64_t key;
            mpz_class expected;
        };
        // Terms with a 3 in their name hold the factor of selector 3 before it is multiplied in,
        // so term30 and term3 are not zero although selector 3 is 0. They do not reach out, which
        // is term0 + termBase = 2 * (x[1] - x[0]) + x[0] = 2 * x[1] - x[0].
        const std::vector<Case> cases = {
            {"term30", key::term30, modP(2 * (x[9] - x[8] - x[1] + x[0]))},
            {"term0", key::term0, modP(2 * (x[1] - x[0]))},
            {"term3", key::term3, modP(x[8] - x[0])},
            {"termBase", key::termBase, x[0]},
            {"out", key::out, modP(2 * x[1] - x[0])},
            {"term3210", key::term3210, 0},
            {"term321", key::term321, 0},
            {"term320", key::term320, 0},
            {"term310", key::term310, 0},
            {"term32", key::term32, 0},
            {"term31", key::term31, 0},
            {"term210", key::term210, 0},
            {"term21", key::term21, 0},
            {"term20", key::term20, 0},
            {"term10", key::term10, 0},
            {"term2", key::term2, 0},
            {"term1", key::term1, 0},
        };
        for (const auto& [name, termKey, expected] : cases) {
            SCOPED_TRACE(name);
            EXPECT_EQ(muxSignal(run, termKey, {i}), expected);
        }
    }
}

TEST(MultiMux4, ArbitrarySelectorsFollowThePolynomial) {
    const Choices c = randomChoices(20260103);
    Random random(20260104);
    const Selectors s = {random.belowP(), random.belowP(), random.belowP(), random.belowP()};
    CircuitRun run;
    runMux(run, c, s);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("coordinate " + std::to_string(i));
        // term3 and termBase contain no selector, so their values are known whatever the selectors
        // are.
        EXPECT_EQ(muxSignal(run, key::term3, {i}), modP(c[i][8] - c[i][0]));
        EXPECT_EQ(muxSignal(run, key::termBase, {i}), c[i][0]);
        EXPECT_EQ(muxSignal(run, key::out, {i}), multilinear(c[i], s));
    }
}

TEST(MultiMux4, StoresProductsThenEachCoordinateInOrder) {
    CircuitRun run;
    runMux(run, randomChoices(20260105), {1, 0, 1, 1});

    std::vector<int32_t> expected = {signalOf(run, kMux, key::muxSelect, {3})};
    for (uint64_t product : {key::prod10, key::prod20, key::prod21, key::prod210}) {
        expected.push_back(signalOf(run, kMux, product));
    }
    const uint64_t rows[] = {key::term3210, key::term321, key::term320, key::term310, key::term32,
                             key::term31,   key::term30,  key::term3,   key::term210, key::term21,
                             key::term20,   key::term10,  key::term2,   key::term1,   key::term0,
                             key::termBase, key::out};
    // The coordinate is the outer loop: all 17 rows of coordinate 0 are stored before the first
    // row of coordinate 1.
    for (int i = 0; i < 2; ++i) {
        for (uint64_t row : rows) expected.push_back(signalOf(run, kMux, row, {i}));
    }
    // One triggering store, then 4 shared products and 2 * 17 rows, which makes 38 stores by the
    // component.
    ASSERT_EQ(expected.size(), 1u + 38u);
    EXPECT_EQ(run.trace, expected);
}

// ---- BabyAdd: component 68, the adder of the first segment's window 0.

constexpr int32_t kAdder = 68;

Point runAdder(CircuitRun& run, const Point& left, const Point& right) {
    run.store(kAdder, signalOf(run, kAdder, key::leftX), left.x);
    run.store(kAdder, signalOf(run, kAdder, key::leftY), left.y);
    run.store(kAdder, signalOf(run, kAdder, key::rightX), right.x);
    run.trace.clear();
    // rightY is the fourth and last input, so the adder runs inside this store and both sums can
    // be read straight after it.
    run.store(kAdder, signalOf(run, kAdder, key::rightY), right.y);
    return {run.load(signalOf(run, kAdder, key::sumX)), run.load(signalOf(run, kAdder, key::sumY))};
}

TEST(BabyAdd, AddsPointsOfTheCurve) {
    // A sum is sure to lie on the curve only if its operands do, so a bad base point stops the
    // test before it can be blamed on the adder.
    ASSERT_TRUE(onCurve(kB1));
    ASSERT_TRUE(onCurve(kB2));
    struct Case {
        const char* name;
        Point left;
        Point right;
        Point expected;
    };
    const std::vector<Case> cases = {
        {"right neutral", kB1, kNeutral, kB1},
        {"left neutral", kNeutral, kB2, kB2},
        {"point plus its negative", kB1, negated(kB1), kNeutral},
        {"doubling", kB2, kB2, kB2 + kB2},
        {"two base points", kB1, kB2, kB1 + kB2},
    };
    for (const auto& [name, left, right, expected] : cases) {
        SCOPED_TRACE(name);
        CircuitRun run;
        const Point sum = runAdder(run, left, right);
        EXPECT_EQ(sum, expected);
        // This check does not rest on the point addition that produced some of the expected
        // values.
        EXPECT_TRUE(onCurve(sum));
    }
}

TEST(BabyAdd, ProductsWithTheNeutralPointOnTheRight) {
    CircuitRun run;
    runAdder(run, kB1, kNeutral);
    struct Case {
        const char* name;
        uint64_t key;
        mpz_class expected;
    };
    // The neutral point is (0, 1), so prodXY is x * 1 and prodYX is y * 0, which also makes
    // prodCross zero. In prodMixed the factor right.x + right.y is 1, leaving y - a * x.
    const std::vector<Case> cases = {
        {"prodXY", key::prodXY, kB1.x},
        {"prodYX", key::prodYX, 0},
        {"prodCross", key::prodCross, 0},
        {"prodMixed", key::prodMixed, modP(kB1.y - kCurveA * kB1.x)},
    };
    for (const auto& [name, productKey, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run.load(signalOf(run, kAdder, productKey)), expected);
    }
}

TEST(BabyAdd, StoresSixValuesInOrder) {
    CircuitRun run;
    runAdder(run, kB1, kB2);
    std::vector<int32_t> expected = {signalOf(run, kAdder, key::rightY)};
    for (uint64_t k :
         {key::prodXY, key::prodYX, key::prodMixed, key::prodCross, key::sumX, key::sumY}) {
        expected.push_back(signalOf(run, kAdder, k));
    }
    // Comparing the whole trace also catches an extra or repeated store, not just a wrong order.
    EXPECT_EQ(run.trace, expected);
}

// ---- Num2Bits: component 382, the splitter of in[0].

constexpr int32_t kSplitter = 382;
constexpr int kBits = 250;

TEST(Num2Bits, SplitsInRangeAndRejectsTheRest) {
    Random random(20260106);
    // A value below p can need up to 254 bits, so the remainder brings it into the splitter's
    // 250-bit range.
    const mpz_class inRange = random.belowP() % power(2, kBits);
    const std::string sumLabel = "Constraint doesn't match, circuits/bitify:35:4. ";
    struct Case {
        const char* name;
        mpz_class value;
        std::string failure;  // empty when the value lies in [0, 2^250)
    };
    // Only 250 bits are rebuilt from p, so the left side of its failure message is p mod 2^250,
    // while the right side is p itself, unreduced.
    const mpz_class lowBitsOfP = kP % power(2, kBits);
    // Failure texts show the sum of the bits, then the input. For 2^250 the low 250 bits are all
    // 0, hence 0 != 2^250. For -5 the bits are those of 5, so the sum is 5 and differs from -5 as
    // an integer.
    const std::vector<Case> cases = {
        {"zero", 0, ""},
        {"all ones", power(2, kBits) - 1, ""},
        {"random in range", inRange, ""},
        {"two to the 250", power(2, kBits), sumLabel + "0 != " + power(2, kBits).get_str()},
        {"the prime", kP, sumLabel + lowBitsOfP.get_str() + " != " + kPrime},
        {"minus one", -1, sumLabel + "1 != -1"},
        {"minus five", -5, sumLabel + "5 != -5"},
    };
    for (const auto& [name, value, failure] : cases) {
        SCOPED_TRACE(name);
        CircuitRun run;
        const int32_t in = signalOf(run, kSplitter, key::in);
        ASSERT_EQ(in, 12607);
        if (failure.empty()) {
            run.store(kSplitter, in, value);
        } else {
            // The run is nested in the store, so the constraint's exception comes out of this
            // call.
            try {
                run.store(kSplitter, in, value);
                ADD_FAILURE() << "no constraint failure";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), failure);
            }
        }

        // Every bit is stored before the sum is checked; a negative value gives its magnitude's.
        std::vector<int32_t> expectedTrace = {in};
        // The bits are checked for failing inputs too, since what was stored before the exception
        // stays in the context.
        for (int i = 0; i < kBits; ++i) {
            const int32_t bit = signalOf(run, kSplitter, key::out, {i});
            expectedTrace.push_back(bit);
            ASSERT_EQ(run.load(bit), bitOf(abs(value), i)) << "bit " << i;
        }
        EXPECT_EQ(run.trace, expectedTrace);
    }
}

}  // namespace
