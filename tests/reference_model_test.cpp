// An independent model of the whole witness, computed here from the curve and multiplexer
// formulas and the witness order, compared with the witness the circuit computes.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "tests/support/circuit_run.hpp"
#include "tests/support/curve.hpp"

using namespace support;

namespace {

// What one BabyAdd computes: its four products and the sum.
struct Addition {
    mpz_class prodXY, prodYX, prodMixed, prodCross;
    Point sum;
};

Addition add(const Point& l, const Point& r) {
    Addition a;
    a.prodXY = modP(l.x * r.y);
    a.prodYX = modP(l.y * r.x);
    a.prodMixed = modP((l.y - kCurveA * l.x) * (r.x + r.y));
    a.prodCross = modP(a.prodXY * a.prodYX);
    a.sum = l + r;
    return a;
}

// The 16 multiples of 16^w·B for every window w.
std::vector<std::array<Point, 16>> windowTables(const Point& base) {
    std::vector<std::array<Point, 16>> tables(63);
    Point w = base;
    for (auto& table : tables) {
        table[0] = kNeutral;
        for (int m = 1; m < 16; ++m) table[m] = table[m - 1] + w;
        for (int i = 0; i < 4; ++i) w = w + w;
    }
    return tables;
}

// Coefficient of the monomial of the selectors in `set` (bit k for selector k): the choices
// whose bits lie in the set, signed by the parity of the selectors they lack.
mpz_class bracket(const std::array<mpz_class, 16>& c, int set) {
    mpz_class sum = 0;
    for (int j = 0; j < 16; ++j) {
        if ((j & ~set) != 0) continue;
        const bool negative = __builtin_popcount(set & ~j) % 2 == 1;
        sum += (negative ? -1 : 1) * c[j];
    }
    return sum;
}

// The witness values of one window, in witness order, and its outgoing point.
Point windowWitness(const Point& in, const std::array<int, 4>& s,
                    const std::array<Point, 16>& table, bool withSum, std::vector<mpz_class>& out) {
    std::array<mpz_class, 4> sel;
    for (int k = 0; k < 4; ++k) sel[k] = s[k];
    const mpz_class prod10 = sel[1] * sel[0], prod20 = sel[2] * sel[0], prod21 = sel[2] * sel[1];
    const mpz_class prod210 = prod21 * sel[0];
    auto multiplier = [&](int set) -> mpz_class {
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
        return 1;
    };
    const int m = s[0] + 2 * s[1] + 4 * s[2] + 8 * s[3];
    const Addition sum = add(in, table[m]);
    if (withSum) {
        out.push_back(sum.sum.x);
        out.push_back(sum.sum.y);
    }
    out.push_back(table[m].x);
    out.push_back(table[m].y);
    std::array<std::array<mpz_class, 16>, 2> choices;
    for (int j = 0; j < 16; ++j) {
        choices[0][j] = table[j].x;
        choices[1][j] = table[j].y;
    }
    // term3210 ... term30, then term210 ... term0: the sets in witness order.
    for (int set : {15, 14, 13, 11, 12, 10, 9, 7, 6, 5, 3, 4, 2, 1}) {
        for (int i = 0; i < 2; ++i) out.push_back(modP(bracket(choices[i], set) * multiplier(set)));
    }
    for (const mpz_class* v : {&prod10, &prod20, &prod21, &prod210}) out.push_back(*v);
    for (const mpz_class* v : {&sum.prodXY, &sum.prodYX, &sum.prodMixed, &sum.prodCross}) {
        out.push_back(*v);
    }
    return sum.sum;
}

// The whole witness of inputs in0 and in1 (both in [0, 2^250)).
std::vector<mpz_class> modelWitness(const mpz_class& in0, const mpz_class& in1) {
    static const auto tables1 = windowTables(kB1);
    static const auto tables2 = windowTables(kB2);
    std::vector<mpz_class> segmentValues[2];
    Point point = kNeutral;
    Point afterFirst;
    for (int seg = 0; seg < 2; ++seg) {
        const mpz_class& scalar = seg == 0 ? in0 : in1;
        for (int w = 0; w < 63; ++w) {
            std::array<int, 4> s;
            for (int k = 0; k < 4; ++k) s[k] = 4 * w + k < 250 ? bitOf(scalar, 4 * w + k) : 0;
            point = windowWitness(point, s, (seg == 0 ? tables1 : tables2)[w], w != 62,
                                  segmentValues[seg]);
        }
        if (seg == 0) afterFirst = point;
    }
    std::vector<mpz_class> witness = {1, point.x, point.y, in0, in1};
    for (const mpz_class* scalar : {&in0, &in1}) {
        for (int i = 1; i < 250; ++i) witness.push_back(bitOf(*scalar, i));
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
        mpz_class v = 0;
        for (int i = 0; i < 250; ++i) {
            if (random() & 1) v += power(2, i);
        }
        return v;
    };
    const mpz_class top = power(2, 250) - 1;
    const std::vector<std::pair<mpz_class, mpz_class>> inputs = {
        {0, 0}, {1, 2}, {top, top}, {randomScalar(), randomScalar()}};
    for (const auto& [in0, in1] : inputs) {
        SCOPED_TRACE(in0.get_str() + ", " + in1.get_str());
        const std::vector<mpz_class> expected = modelWitness(in0, in1);
        ASSERT_EQ(expected.size(), 5541u);
        CircuitRun run(in0, in1);
        EXPECT_EQ(run.logs, "Log: 3\nLog: 3\n");
        int mismatches = 0;
        for (int32_t w = 0; w < _circuit.witnessCount && mismatches < 5; ++w) {
            if (run.witness(w) != expected[w]) {
                ++mismatches;
                ADD_FAILURE() << "position " << w << ": " << run.witness(w)
                              << " != " << expected[w];
            }
        }
    }
}

}  // namespace
