// An independent model of the whole witness, computed here from the curve and multiplexer
// formulas and the witness order, compared with the witness the circuit computes.
#include <gmp.h>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "c/calcwit.hpp"

namespace {

class Num {
public:
    Num() { mpz_init(v); }
    explicit Num(const char* text) { mpz_init_set_str(v, text, 10); }
    Num(const Num& o) { mpz_init_set(v, o.v); }
    Num& operator=(const Num& o) {
        mpz_set(v, o.v);
        return *this;
    }
    ~Num() { mpz_clear(v); }
    std::string str() const {
        std::vector<char> buf(mpz_sizeinbase(v, 10) + 2);
        mpz_get_str(buf.data(), 10, v);
        return buf.data();
    }
    mpz_t v;
};

const Num P("21888242871839275222246405745257275088548364400416034343698204186575808495617");
const Num A("168700");
const Num D("168696");

Num mod(const Num& x) {
    Num r;
    mpz_fdiv_r(r.v, x.v, P.v);
    return r;
}
Num operator+(const Num& x, const Num& y) {
    Num r;
    mpz_add(r.v, x.v, y.v);
    return mod(r);
}
Num operator-(const Num& x, const Num& y) {
    Num r;
    mpz_sub(r.v, x.v, y.v);
    return mod(r);
}
Num operator*(const Num& x, const Num& y) {
    Num r;
    mpz_mul(r.v, x.v, y.v);
    return mod(r);
}
Num operator/(const Num& x, const Num& y) {
    Num inv;
    EXPECT_NE(mpz_invert(inv.v, y.v, P.v), 0);
    return x * inv;
}
Num small(long x) {
    Num r;
    mpz_set_si(r.v, x);
    return mod(r);
}

struct Point {
    Num x, y;
};

// What one BabyAdd computes: its four products and the sum.
struct Addition {
    Num prodXY, prodYX, prodMixed, prodCross;
    Point sum;
};

Addition add(const Point& l, const Point& r) {
    Addition a;
    a.prodXY = l.x * r.y;
    a.prodYX = l.y * r.x;
    a.prodMixed = (l.y - A * l.x) * (r.x + r.y);
    a.prodCross = a.prodXY * a.prodYX;
    a.sum.x = (a.prodXY + a.prodYX) / (small(1) + D * a.prodCross);
    a.sum.y = (l.y * r.y - A * l.x * r.x) / (small(1) - D * a.prodCross);
    return a;
}

const Point kNeutral{small(0), small(1)};
const Point kB1{
    Num("10457101036533406547632367118273992217979173478358440826365724437999023779287"),
    Num("19824078218392094440610104313265183977899662750282163392862422243483260492317")};
const Point kB2{
    Num("2671756056509184035029146175565761955751135805354291559563293617232983272177"),
    Num("2663205510731142763556352975002641716101654201788071096152948830924149045094")};

// The 16 multiples of 16^w·B for every window w.
std::vector<std::array<Point, 16>> windowTables(const Point& base) {
    std::vector<std::array<Point, 16>> tables(63);
    Point w = base;
    for (auto& table : tables) {
        table[0] = kNeutral;
        for (int m = 1; m < 16; ++m) table[m] = add(table[m - 1], w).sum;
        for (int i = 0; i < 4; ++i) w = add(w, w).sum;
    }
    return tables;
}

// Coefficient of the monomial of the selectors in `set` (bit k for selector k): the choices
// whose bits lie in the set, signed by the parity of the selectors they lack.
Num bracket(const std::array<Num, 16>& c, int set) {
    Num sum = small(0);
    for (int j = 0; j < 16; ++j) {
        if ((j & ~set) != 0) continue;
        const bool negative = __builtin_popcount(set & ~j) % 2 == 1;
        sum = negative ? sum - c[j] : sum + c[j];
    }
    return sum;
}

// The witness values of one window, in witness order, and its outgoing point.
Point windowWitness(const Point& in, const std::array<int, 4>& s,
                    const std::array<Point, 16>& table, bool withSum, std::vector<Num>& out) {
    std::array<Num, 4> sel;
    for (int k = 0; k < 4; ++k) sel[k] = small(s[k]);
    const Num prod10 = sel[1] * sel[0], prod20 = sel[2] * sel[0], prod21 = sel[2] * sel[1];
    const Num prod210 = prod21 * sel[0];
    auto multiplier = [&](int set) {
        switch (set & 7) {
            case 7:
                return prod210;
            case 6:
                return prod21;
            case 5:
                return prod20;
            case 3:
                return prod10;
            case 4:
                return sel[2];
            case 2:
                return sel[1];
            case 1:
                return sel[0];
        }
        return small(1);
    };
    const int m = s[0] + 2 * s[1] + 4 * s[2] + 8 * s[3];
    const Addition sum = add(in, table[m]);
    if (withSum) {
        out.push_back(sum.sum.x);
        out.push_back(sum.sum.y);
    }
    out.push_back(table[m].x);
    out.push_back(table[m].y);
    std::array<std::array<Num, 16>, 2> choices;
    for (int j = 0; j < 16; ++j) {
        choices[0][j] = table[j].x;
        choices[1][j] = table[j].y;
    }
    // term3210 ... term30, then term210 ... term0: the sets in witness order.
    for (int set : {15, 14, 13, 11, 12, 10, 9, 7, 6, 5, 3, 4, 2, 1}) {
        for (int i = 0; i < 2; ++i) out.push_back(bracket(choices[i], set) * multiplier(set));
    }
    for (const Num* v : {&prod10, &prod20, &prod21, &prod210}) out.push_back(*v);
    for (const Num* v : {&sum.prodXY, &sum.prodYX, &sum.prodMixed, &sum.prodCross}) {
        out.push_back(*v);
    }
    return sum.sum;
}

int bitOf(const Num& v, int i) {
    return mpz_tstbit(v.v, i);
}

// The whole witness of inputs in0 and in1 (both in [0, 2^250)).
std::vector<Num> modelWitness(const Num& in0, const Num& in1) {
    static const auto tables1 = windowTables(kB1);
    static const auto tables2 = windowTables(kB2);
    std::vector<Num> segmentValues[2];
    Point point = kNeutral;
    Point afterFirst;
    for (int seg = 0; seg < 2; ++seg) {
        const Num& scalar = seg == 0 ? in0 : in1;
        for (int w = 0; w < 63; ++w) {
            std::array<int, 4> s;
            for (int k = 0; k < 4; ++k) s[k] = 4 * w + k < 250 ? bitOf(scalar, 4 * w + k) : 0;
            point = windowWitness(point, s, (seg == 0 ? tables1 : tables2)[w], w != 62,
                                  segmentValues[seg]);
        }
        if (seg == 0) afterFirst = point;
    }
    std::vector<Num> witness = {small(1), point.x, point.y, in0, in1};
    for (const Num* scalar : {&in0, &in1}) {
        for (int i = 1; i < 250; ++i) witness.push_back(small(bitOf(*scalar, i)));
    }
    witness.push_back(afterFirst.x);
    witness.push_back(afterFirst.y);
    for (const auto& values : segmentValues)
        witness.insert(witness.end(), values.begin(), values.end());
    return witness;
}

TEST(ReferenceModel, WholeWitnessMatches) {
    std::mt19937_64 random(20261226);
    auto randomScalar = [&] {
        Num v = small(0);
        for (int i = 0; i < 250; ++i) {
            if (random() & 1) mpz_setbit(v.v, i);
        }
        return v;
    };
    Num top;
    mpz_ui_pow_ui(top.v, 2, 250);
    mpz_sub_ui(top.v, top.v, 1);
    const std::vector<std::pair<Num, Num>> inputs = {
        {small(0), small(0)}, {small(1), small(2)}, {top, top}, {randomScalar(), randomScalar()}};
    for (const auto& [in0, in1] : inputs) {
        SCOPED_TRACE(in0.str() + ", " + in1.str());
        const std::vector<Num> expected = modelWitness(in0, in1);
        ASSERT_EQ(expected.size(), 5541u);
        Tarvex_CalcWit ctx(&_circuit);
        ::testing::internal::CaptureStdout();
        ctx.setSignal(0, 1, &in0.v);
        ctx.setSignal(0, 2, &in1.v);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Log: 3\nLog: 3\n");
        Num value;
        int mismatches = 0;
        for (int32_t w = 0; w < _circuit.witnessCount && mismatches < 5; ++w) {
            ctx.getWitness(w, &value.v);
            if (value.str() != expected[w].str()) {
                ++mismatches;
                ADD_FAILURE() << "position " << w << ": " << value.str()
                              << " != " << expected[w].str();
            }
        }
    }
}

}  // namespace
