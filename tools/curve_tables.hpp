// The point tables of the windows, derived from the two base points.
#pragma once

#include <gmpxx.h>

#include <vector>

namespace generator {

struct Point {
    mpz_class x;
    mpz_class y;
};

// Element [w][m - 1] is entry m (1 to 15) of window w: m * 16^w times the segment's base point.
using SegmentTables = std::vector<std::vector<Point>>;

// The tables of both segments, checked against the curve and the known points.
std::vector<SegmentTables> buildCurveTables();

}  // namespace generator
