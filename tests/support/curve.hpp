// The curve from its formulas, independent of the program and of the generator.
#pragma once

#include <ostream>

#include "tests/support/numbers.hpp"

namespace support {

// Gives the tests exact curve arithmetic on affine points. Sums and negatives are reduced modulo
// p, so results can be compared with ==, which takes the integers as they stand. Doubling goes
// through operator+ as well, and multiple builds on it, starting from the neutral point.
struct Point {
    mpz_class x;
    mpz_class y;
};
inline bool operator==(const Point& l, const Point& r) {
    return l.x == r.x && l.y == r.y;
}
inline std::ostream& operator<<(std::ostream& out, const Point& q) {
    return out << "(" << q.x << ", " << q.y << ")";
}

inline const mpz_class kCurveA = 168700;
inline const mpz_class kCurveD = 168696;
inline const Point kNeutral{0, 1};
inline const Point kB1{
    10457101036533406547632367118273992217979173478358440826365724437999023779287_mpz,
    19824078218392094440610104313265183977899662750282163392862422243483260492317_mpz};
inline const Point kB2{
    2671756056509184035029146175565761955751135805354291559563293617232983272177_mpz,
    2663205510731142763556352975002641716101654201788071096152948830924149045094_mpz};

inline bool onCurve(const Point& q) {
    const mpz_class xx = q.x * q.x;
    const mpz_class yy = q.y * q.y;
    return modP(kCurveA * xx + yy) == modP(1 + kCurveD * xx * yy);
}

// The twisted Edwards addition law.
inline Point operator+(const Point& l, const Point& r) {
    const mpz_class cross = modP(kCurveD * l.x * r.x * l.y * r.y);
    // divModP throws std::domain_error if a denominator is 0 modulo p.
    return {divModP(l.x * r.y + l.y * r.x, 1 + cross),
            divModP(l.y * r.y - kCurveA * l.x * r.x, 1 - cross)};
}

inline Point negated(const Point& q) {
    // modP gives a residue of 0 or more: -x becomes p - x, and 0 stays 0.
    return {modP(-q.x), q.y};
}

// k·q for k >= 0, by doubling and adding.
inline Point multiple(mpz_class k, Point q) {
    Point sum = kNeutral;
    for (; k > 0; k >>= 1, q = q + q) {
        // For k = 5, binary 101, sum takes q, skips 2q and takes 4q; k = 0 gives the neutral
        // point.
        if (bitOf(k, 0) == 1) sum = sum + q;
    }
    return sum;
}

}  // namespace support
