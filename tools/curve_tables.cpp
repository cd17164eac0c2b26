/*
 * Computes the multiples of two base points that the window functions use, with exact GMP integers
 * modulo the prime. Each base point is expanded by repeated addition into 63 windows of 15 points,
 * and both segments are then checked together before the caller gets them. A failed requirement
 * ends the derivation, so no partial table is returned.
 */
#include "tools/curve_tables.hpp"

#include <set>
#include <string>

#include "tools/circuit_data.hpp"
#include "tools/require.hpp"

namespace generator {

namespace {

const mpz_class kP(kPrime);

mpz_class reduced(mpz_class value) {
    // mpz_mod never gives a negative result, so -1 becomes p - 1 and equal residues compare equal.
    mpz_mod(value.get_mpz_t(), value.get_mpz_t(), kP.get_mpz_t());
    return value;
}

mpz_class quotient(const mpz_class& numerator, const mpz_class& denominator) {
    mpz_class inverse;
    require(mpz_invert(inverse.get_mpz_t(), denominator.get_mpz_t(), kP.get_mpz_t()) != 0,
            "a denominator of the addition law is not invertible");
    return reduced(numerator * inverse);
}

// The twisted Edwards addition law.
Point add(const Point& l, const Point& r) {
    // Both denominators share this product. The same formula also doubles a point, which
    // deriveSegment relies on when it passes one point twice.
    const mpz_class cross = reduced(kCurveD * l.x * r.x * l.y * r.y);
    return {quotient(l.x * r.y + l.y * r.x, 1 + cross),
            quotient(l.y * r.y - kCurveA * l.x * r.x, 1 - cross)};
}

// a x^2 + y^2 = 1 + d x^2 y^2 modulo p, with both coordinates reduced.
bool onCurve(const Point& q) {
    const mpz_class xx = q.x * q.x;
    const mpz_class yy = q.y * q.y;
    // Rejects unreduced coordinates too: x + p satisfies the equation but would be written out as
    // a different number.
    return q.x == reduced(q.x) && q.y == reduced(q.y) &&
           reduced(kCurveA * xx + yy) == reduced(1 + kCurveD * xx * yy);
}

// W_0 = B, W_(w+1) = W_w doubled four times, entry m = entry (m - 1) + W_w.
SegmentTables deriveSegment(const PointText& base) {
    Point w{mpz_class(base.x), mpz_class(base.y)};
    require(onCurve(w), "base point is not on the curve");
    SegmentTables tables;
    for (int window = 0; window < kWindowsPerSegment; ++window) {
        std::vector<Point> entries{w};
        for (int m = 2; m <= 15; ++m) entries.push_back(add(entries.back(), w));
        tables.push_back(entries);
        // Four doublings multiply by 16, so window 1 starts at 16B and its entry 2 is 32B.
        for (int k = 0; k < 4; ++k) w = add(w, w);
    }
    return tables;
}

void checkTables(const std::vector<SegmentTables>& segments) {
    // Shared by both segments and both coordinates, so all 2 * 63 * 15 * 2 = 3780 texts must
    // differ.
    std::set<std::string> texts;
    for (size_t s = 0; s < segments.size(); ++s) {
        for (size_t w = 0; w < segments[s].size(); ++w) {
            for (const Point& q : segments[s][w]) {
                require(onCurve(q), "a point of window " + str(w) + " is off the curve");
                for (const mpz_class* c : {&q.x, &q.y}) {
                    std::string text = c->get_str();
                    require(text.size() >= 74 && text.size() <= 77 && text[0] != '0',
                            "coordinate text " + text + " is not a plain 74 to 77 digit number");
                    require(texts.insert(text).second, "coordinate text " + text + " repeats");
                }
            }
        }
    }
    for (const ReferencePoint& r : kReferencePoints) {
        // Entries count from 1 because the zero multiple is not stored; entry 2 is at index 1.
        const Point& q = segments[r.segment][r.window][r.entry - 1];
        require(q.x.get_str() == r.point.x && q.y.get_str() == r.point.y,
                "entry " + str(r.entry) + " of window " + str(r.window) + " of segment " +
                    str(r.segment) + " differs from the known point");
    }
}

}  // namespace

std::vector<SegmentTables> buildCurveTables() {
    std::vector<SegmentTables> segments = {deriveSegment(kB1), deriveSegment(kB2)};
    checkTables(segments);
    return segments;
}

}  // namespace generator
