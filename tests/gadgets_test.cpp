// MultiMux4, BabyAdd and Num2Bits, each run alone on the circuit's own tables: the test stores a
// component's inputs, the last store runs it, and its signals are compared with values computed
// here from the formulas.
#include <gmp.h>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "circuit/keys.hpp"

namespace {

const char* const kPrime =
    "21888242871839275222246405745257275088548364400416034343698204186575808495617";

// An integer, not reduced unless asked.
class Big {
public:
    Big() { mpz_init(v_); }
    Big(long value) { mpz_init_set_si(v_, value); }  // implicit: small literals read as values
    explicit Big(const std::string& decimal) { mpz_init_set_str(v_, decimal.c_str(), 10); }
    Big(const Big& other) { mpz_init_set(v_, other.v_); }
    Big& operator=(const Big& other) {
        mpz_set(v_, other.v_);
        return *this;
    }
    ~Big() { mpz_clear(v_); }

    mpz_t* get() { return &v_; }
    const mpz_t* get() const { return &v_; }
    std::string str() const {
        char* text = mpz_get_str(nullptr, 10, v_);
        std::string s(text);
        void (*release)(void*, size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, s.size() + 1);
        return s;
    }

    friend Big operator+(const Big& a, const Big& b) {
        Big r;
        mpz_add(r.v_, a.v_, b.v_);
        return r;
    }
    friend Big operator-(const Big& a, const Big& b) {
        Big r;
        mpz_sub(r.v_, a.v_, b.v_);
        return r;
    }
    friend Big operator*(const Big& a, const Big& b) {
        Big r;
        mpz_mul(r.v_, a.v_, b.v_);
        return r;
    }
    friend bool operator==(const Big& a, const Big& b) { return mpz_cmp(a.v_, b.v_) == 0; }

private:
    mpz_t v_;
};

const Big& prime() {
    static const Big p(kPrime);
    return p;
}

Big modP(const Big& v) {
    Big r;
    mpz_fdiv_r(*r.get(), *v.get(), *prime().get());
    return r;
}

Big divModP(const Big& a, const Big& b) {
    Big inverse;
    EXPECT_NE(mpz_invert(*inverse.get(), *b.get(), *prime().get()), 0);
    return modP(a * inverse);
}

Big power2(unsigned long k) {
    Big r;
    mpz_ui_pow_ui(*r.get(), 2, k);
    return r;
}

// Uniform values below p from a fixed seed, so every run sees the same ones.
class Random {
public:
    explicit Random(unsigned long seed) {
        gmp_randinit_mt(state_);
        gmp_randseed_ui(state_, seed);
    }
    ~Random() { gmp_randclear(state_); }
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    Big belowP() {
        Big r;
        mpz_urandomm(*r.get(), state_, *prime().get());
        return r;
    }

private:
    gmp_randstate_t state_;
};

// Element `at` of a signal, through the context's own lookups: each index weighs by the
// sizes entry after its dimension's.
int32_t signalOf(Tarvex_CalcWit& ctx, int32_t component, uint64_t key,
                 std::initializer_list<int32_t> at = {}) {
    const int32_t* sizes = ctx.getSignalSizes(component, key);
    int32_t s = ctx.getSignalOffset(component, key);
    for (int32_t k : at) s += k * *++sizes;
    return s;
}

Big load(Tarvex_CalcWit& ctx, int32_t component, int32_t signal) {
    Big v;
    ctx.getSignal(component, signal, v.get());
    return v;
}

void put(Tarvex_CalcWit& ctx, int32_t component, int32_t signal, const Big& value) {
    ctx.setSignal(component, signal, value.get());
}

// ---- MultiMux4: component 67, the multiplexer of the first segment's window 0.

constexpr int32_t kMux = 67;

using Choices = std::array<std::array<Big, 16>, 2>;
using Selectors = std::array<Big, 4>;

Choices randomChoices(unsigned long seed) {
    Random random(seed);
    Choices c;
    std::set<std::string> seen;
    for (auto& coordinate : c) {
        for (Big& choice : coordinate) {
            choice = random.belowP();
            seen.insert(choice.str());
        }
    }
    EXPECT_EQ(seen.size(), 32u) << "choices must be distinct to tell them apart";
    return c;
}

// Stores the choices, then the selectors; the last selector completes the component. When
// `trace` is given it records that last store and everything the component stores.
void runMux(Tarvex_CalcWit& ctx, const Choices& c, const Selectors& s,
            std::vector<int32_t>* trace = nullptr) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 16; ++j)
            put(ctx, kMux, signalOf(ctx, kMux, key::muxChoices, {i, j}), c[i][j]);
    }
    for (int k = 0; k < 3; ++k) put(ctx, kMux, signalOf(ctx, kMux, key::muxSelect, {k}), s[k]);
    ctx.storeTrace = trace;
    put(ctx, kMux, signalOf(ctx, kMux, key::muxSelect, {3}), s[3]);
    ctx.storeTrace = nullptr;
}

Big muxSignal(Tarvex_CalcWit& ctx, uint64_t key, std::initializer_list<int32_t> at = {}) {
    return load(ctx, kMux, signalOf(ctx, kMux, key, at));
}

// The multilinear polynomial the multiplexer evaluates: sum over m of c[m] times, for each
// selector k, s_k when bit k of m is set and 1 - s_k when it is not.
Big multilinear(const std::array<Big, 16>& c, const Selectors& s) {
    Big sum = 0;
    for (int m = 0; m < 16; ++m) {
        Big weight = c[m];
        for (int k = 0; k < 4; ++k) weight = weight * (((m >> k) & 1) ? s[k] : Big(1) - s[k]);
        sum = sum + weight;
    }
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
        cases.push_back({{Big(m & 1), Big((m >> 1) & 1), Big((m >> 2) & 1), Big((m >> 3) & 1)}, m});
    }
    for (const auto& [selectors, chosen] : cases) {
        SCOPED_TRACE("choice " + std::to_string(chosen));
        Tarvex_CalcWit ctx(&_circuit);
        runMux(ctx, c, selectors);
        EXPECT_EQ(muxSignal(ctx, key::out, {0}).str(), c[0][chosen].str());
        EXPECT_EQ(muxSignal(ctx, key::out, {1}).str(), c[1][chosen].str());
    }
}

TEST(MultiMux4, SelectorTwoIsTakenAsItIs) {
    const Choices c = randomChoices(20260102);
    Tarvex_CalcWit ctx(&_circuit);
    runMux(ctx, c, {Big(2), Big(0), Big(0), Big(0)});

    for (uint64_t product : {key::prod10, key::prod20, key::prod21, key::prod210}) {
        EXPECT_EQ(muxSignal(ctx, product).str(), "0");
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("coordinate " + std::to_string(i));
        const auto& x = c[i];
        struct Case {
            const char* name;
            uint64_t key;
            Big expected;
        };
        const std::vector<Case> cases = {
            {"term30", key::term30, modP(Big(2) * (x[9] - x[8] - x[1] + x[0]))},
            {"term0", key::term0, modP(Big(2) * (x[1] - x[0]))},
            {"term3", key::term3, modP(x[8] - x[0])},
            {"termBase", key::termBase, x[0]},
            {"out", key::out, modP(Big(2) * x[1] - x[0])},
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
            EXPECT_EQ(muxSignal(ctx, termKey, {i}).str(), expected.str());
        }
    }
}

TEST(MultiMux4, ArbitrarySelectorsFollowThePolynomial) {
    const Choices c = randomChoices(20260103);
    Random random(20260104);
    const Selectors s = {random.belowP(), random.belowP(), random.belowP(), random.belowP()};
    Tarvex_CalcWit ctx(&_circuit);
    runMux(ctx, c, s);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("coordinate " + std::to_string(i));
        EXPECT_EQ(muxSignal(ctx, key::term3, {i}).str(), modP(c[i][8] - c[i][0]).str());
        EXPECT_EQ(muxSignal(ctx, key::termBase, {i}).str(), c[i][0].str());
        EXPECT_EQ(muxSignal(ctx, key::out, {i}).str(), multilinear(c[i], s).str());
    }
}

TEST(MultiMux4, StoresProductsThenEachCoordinateInOrder) {
    Tarvex_CalcWit ctx(&_circuit);
    std::vector<int32_t> trace;
    runMux(ctx, randomChoices(20260105), {Big(1), Big(0), Big(1), Big(1)}, &trace);

    std::vector<int32_t> expected = {signalOf(ctx, kMux, key::muxSelect, {3})};
    for (uint64_t product : {key::prod10, key::prod20, key::prod21, key::prod210}) {
        expected.push_back(signalOf(ctx, kMux, product));
    }
    const uint64_t rows[] = {key::term3210, key::term321, key::term320, key::term310, key::term32,
                             key::term31,   key::term30,  key::term3,   key::term210, key::term21,
                             key::term20,   key::term10,  key::term2,   key::term1,   key::term0,
                             key::termBase, key::out};
    for (int i = 0; i < 2; ++i) {
        for (uint64_t row : rows) expected.push_back(signalOf(ctx, kMux, row, {i}));
    }
    ASSERT_EQ(expected.size(), 1u + 38u);
    EXPECT_EQ(trace, expected);
}

// ---- BabyAdd: component 68, the adder of the first segment's window 0.

constexpr int32_t kAdder = 68;

struct Point {
    Big x;
    Big y;
};

const Point kNeutral{0, 1};
const Point kB1{
    Big("10457101036533406547632367118273992217979173478358440826365724437999023779287"),
    Big("19824078218392094440610104313265183977899662750282163392862422243483260492317")};
const Point kB2{
    Big("2671756056509184035029146175565761955751135805354291559563293617232983272177"),
    Big("2663205510731142763556352975002641716101654201788071096152948830924149045094")};
const Big kA(168700);
const Big kD(168696);

bool onCurve(const Point& q) {
    const Big xx = q.x * q.x;
    const Big yy = q.y * q.y;
    return modP(kA * xx + yy) == modP(Big(1) + kD * xx * yy);
}

// The twisted Edwards addition law, computed directly.
Point addByLaw(const Point& l, const Point& r) {
    const Big cross = modP(kD * l.x * r.x * l.y * r.y);
    return {divModP(l.x * r.y + l.y * r.x, Big(1) + cross),
            divModP(l.y * r.y - kA * l.x * r.x, Big(1) - cross)};
}

Point runAdder(Tarvex_CalcWit& ctx, const Point& left, const Point& right,
               std::vector<int32_t>* trace = nullptr) {
    put(ctx, kAdder, signalOf(ctx, kAdder, key::leftX), left.x);
    put(ctx, kAdder, signalOf(ctx, kAdder, key::leftY), left.y);
    put(ctx, kAdder, signalOf(ctx, kAdder, key::rightX), right.x);
    ctx.storeTrace = trace;
    put(ctx, kAdder, signalOf(ctx, kAdder, key::rightY), right.y);
    ctx.storeTrace = nullptr;
    return {load(ctx, kAdder, signalOf(ctx, kAdder, key::sumX)),
            load(ctx, kAdder, signalOf(ctx, kAdder, key::sumY))};
}

TEST(BabyAdd, AddsPointsOfTheCurve) {
    ASSERT_TRUE(onCurve(kB1));
    ASSERT_TRUE(onCurve(kB2));
    const Point negB1{modP(prime() - kB1.x), kB1.y};
    struct Case {
        const char* name;
        Point left;
        Point right;
        Point expected;
    };
    const std::vector<Case> cases = {
        {"right neutral", kB1, kNeutral, kB1},
        {"left neutral", kNeutral, kB2, kB2},
        {"point plus its negative", kB1, negB1, kNeutral},
        {"doubling", kB2, kB2, addByLaw(kB2, kB2)},
        {"two base points", kB1, kB2, addByLaw(kB1, kB2)},
    };
    for (const auto& [name, left, right, expected] : cases) {
        SCOPED_TRACE(name);
        Tarvex_CalcWit ctx(&_circuit);
        const Point sum = runAdder(ctx, left, right);
        EXPECT_EQ(sum.x.str(), expected.x.str());
        EXPECT_EQ(sum.y.str(), expected.y.str());
        EXPECT_TRUE(onCurve(sum));
    }
}

TEST(BabyAdd, ProductsWithTheNeutralPointOnTheRight) {
    Tarvex_CalcWit ctx(&_circuit);
    runAdder(ctx, kB1, kNeutral);
    struct Case {
        const char* name;
        uint64_t key;
        Big expected;
    };
    const std::vector<Case> cases = {
        {"prodXY", key::prodXY, kB1.x},
        {"prodYX", key::prodYX, 0},
        {"prodCross", key::prodCross, 0},
        {"prodMixed", key::prodMixed, modP(kB1.y - kA * kB1.x)},
    };
    for (const auto& [name, productKey, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(ctx, kAdder, signalOf(ctx, kAdder, productKey)).str(), expected.str());
    }
}

TEST(BabyAdd, StoresSixValuesInOrder) {
    Tarvex_CalcWit ctx(&_circuit);
    std::vector<int32_t> trace;
    runAdder(ctx, kB1, kB2, &trace);
    std::vector<int32_t> expected = {signalOf(ctx, kAdder, key::rightY)};
    for (uint64_t k :
         {key::prodXY, key::prodYX, key::prodMixed, key::prodCross, key::sumX, key::sumY}) {
        expected.push_back(signalOf(ctx, kAdder, k));
    }
    EXPECT_EQ(trace, expected);
}

// ---- Num2Bits: component 382, the splitter of in[0].

constexpr int32_t kSplitter = 382;
constexpr int kBits = 250;

TEST(Num2Bits, SplitsInRangeAndRejectsTheRest) {
    Random random(20260106);
    Big inRange;
    mpz_fdiv_r_2exp(*inRange.get(), *random.belowP().get(), kBits);
    const std::string sumLabel = "Constraint doesn't match, circuits/bitify:35:4. ";
    struct Case {
        const char* name;
        Big value;
        std::string failure;  // empty when the value lies in [0, 2^250)
    };
    Big lowBitsOfP;
    mpz_fdiv_r_2exp(*lowBitsOfP.get(), *prime().get(), kBits);
    const std::vector<Case> cases = {
        {"zero", 0, ""},
        {"all ones", power2(kBits) - 1, ""},
        {"random in range", inRange, ""},
        {"two to the 250", power2(kBits), sumLabel + "0 != " + power2(kBits).str()},
        {"the prime", prime(), sumLabel + lowBitsOfP.str() + " != " + kPrime},
        {"minus one", -1, sumLabel + "1 != -1"},
        {"minus five", -5, sumLabel + "5 != -5"},
    };
    for (const auto& [name, value, failure] : cases) {
        SCOPED_TRACE(name);
        Tarvex_CalcWit ctx(&_circuit);
        std::vector<int32_t> trace;
        ctx.storeTrace = &trace;
        const int32_t in = signalOf(ctx, kSplitter, key::in);
        ASSERT_EQ(in, 12607);
        if (failure.empty()) {
            put(ctx, kSplitter, in, value);
        } else {
            try {
                put(ctx, kSplitter, in, value);
                ADD_FAILURE() << "no constraint failure";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), failure);
            }
        }
        ctx.storeTrace = nullptr;

        // Every bit is stored before the sum is checked; a negative value gives its magnitude's.
        std::vector<int32_t> expectedTrace = {in};
        Big magnitude;
        mpz_abs(*magnitude.get(), *value.get());
        for (int i = 0; i < kBits; ++i) {
            const int32_t bit = signalOf(ctx, kSplitter, key::out, {i});
            expectedTrace.push_back(bit);
            const std::string expected = mpz_tstbit(*magnitude.get(), i) ? "1" : "0";
            ASSERT_EQ(load(ctx, kSplitter, bit).str(), expected) << "bit " << i;
        }
        EXPECT_EQ(trace, expectedTrace);
    }
}

}  // namespace
