// The window step driven on the real tables: a window's selector bits and incoming point are
// stored the way its parent stores them, and the store of in[1] runs it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "c/calcwit.hpp"
#include "circuit/functions.hpp"
#include "circuit/window_step.hpp"
#include "tests/support/circuit_run.hpp"
#include "tests/support/curve.hpp"

using namespace support;

namespace {

// Entry m of window w's table, from the table texts.
Point entry(const char* const* const* segment, int w, int m) {
    if (m == 0) return kNeutral;
    return {mpz_class(segment[w][2 * (m - 1)]), mpz_class(segment[w][2 * (m - 1) + 1])};
}

// Window w of a segment: its component index and the first signal of its block of 92.
struct Window {
    int32_t component;
    int32_t base;
};
Window firstSegment(int w) {
    return {4 + w, 761 + 92 * w};
}
Window secondSegment(int w) {
    return {193 + w, 6811 + 92 * w};
}

// Selector bits first, then in[0] and in[1]: the last store runs the window, and starts the trace.
void runWindow(CircuitRun& r, const Window& window, const std::array<int, 4>& selector,
               const Point& in) {
    for (int k = 0; k < 4; ++k) r.store(window.component, window.base + 2 + k, selector[k]);
    r.store(window.component, window.base, in.x);
    r.trace.clear();
    r.store(window.component, window.base + 1, in.y);
}

Point outOf(CircuitRun& r, const Window& window) {
    return {r.load(window.base + 6), r.load(window.base + 7)};
}

TEST(WindowStep, AddsTheSelectedEntry) {
    const auto* first = firstSegmentWindowTables;
    const auto* second = secondSegmentWindowTables;
    struct Case {
        const char* what;
        Window window;
        std::array<int, 4> selector;
        Point in;
        Point expected;
    };
    const std::vector<Case> cases = {
        {"selector 0 leaves the point",
         secondSegment(0),
         {0, 0, 0, 0},
         entry(first, 3, 7),
         entry(first, 3, 7)},
        {"from the neutral point, entry 1",
         secondSegment(0),
         {1, 0, 0, 0},
         kNeutral,
         entry(second, 0, 1)},
        {"from the neutral point, entry 15",
         secondSegment(5),
         {1, 1, 1, 1},
         kNeutral,
         entry(second, 5, 15)},
        {"first segment, 2·B1", firstSegment(0), {0, 1, 0, 0}, kNeutral, entry(first, 0, 2)},
        {"first segment, entry 9", firstSegment(40), {1, 0, 0, 1}, kNeutral, entry(first, 40, 9)},
        {"entry m plus itself is entry 2m",
         secondSegment(8),
         {1, 1, 0, 0},
         entry(second, 8, 3),
         entry(second, 8, 6)},
        {"entry plus entry",
         firstSegment(1),
         {0, 0, 1, 0},
         entry(first, 1, 9),
         entry(first, 1, 13)},
        {"entry plus its negative",
         secondSegment(2),
         {1, 0, 1, 0},
         negated(entry(second, 2, 5)),
         kNeutral},
        {"window 62 picks entry 3",
         secondSegment(62),
         {1, 1, 0, 0},
         kNeutral,
         entry(second, 62, 3)},
    };
    for (const auto& [what, window, selector, in, expected] : cases) {
        SCOPED_TRACE(what);
        CircuitRun r;
        runWindow(r, window, selector, in);
        EXPECT_EQ(outOf(r, window), expected);
    }
}

// The window's own 42 stores, in order, with its multiplexer run inside the 36th and its adder
// inside the 40th.
TEST(WindowStep, StoresInOrderAndRunsSubComponentsInside) {
    CircuitRun r;
    runWindow(r, secondSegment(0), {1, 0, 1, 1}, entry(firstSegmentWindowTables, 0, 1));
    std::vector<int32_t> trace = r.trace;
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), 6812);  // the store that ran the window
    trace.erase(trace.begin());

    std::vector<int32_t> expected = {6851, 6852, 6853, 6854};
    for (int j = 0; j < 16; ++j) {
        expected.push_back(6819 + j);
        expected.push_back(6835 + j);
    }
    const size_t muxRunsAfter = expected.size();
    for (int32_t s : {6893, 6894, 6895, 6896}) expected.push_back(s);
    const size_t adderRunsAfter = expected.size();
    expected.push_back(6817);
    expected.push_back(6818);

    // The multiplexer's 38 stores (6855 to 6892) and the adder's 6 (6897 to 6902) interleave.
    std::vector<int32_t> own;
    std::vector<size_t> muxAt, adderAt;
    for (size_t i = 0; i < trace.size(); ++i) {
        const int32_t s = trace[i];
        if (s >= 6855 && s <= 6892) {
            muxAt.push_back(own.size());
        } else if (s >= 6897 && s <= 6902) {
            adderAt.push_back(own.size());
        } else {
            own.push_back(s);
        }
    }
    EXPECT_EQ(own, expected);
    EXPECT_EQ(muxAt, std::vector<size_t>(38, muxRunsAfter));
    EXPECT_EQ(adderAt, std::vector<size_t>(6, adderRunsAfter));
    EXPECT_EQ(r.ctx.currentComponent, 0);
}

TEST(WindowStep, WindowStoresItsWholeTable) {
    CircuitRun r;
    const Window window = secondSegment(62);
    runWindow(r, window, {0, 1, 0, 0}, kNeutral);
    for (int m = 0; m < 16; ++m) {
        SCOPED_TRACE(m);
        const Point e = entry(secondSegmentWindowTables, 62, m);
        EXPECT_EQ(r.load(window.base + 8 + m), e.x);       // muxChoices[0][m]
        EXPECT_EQ(r.load(window.base + 8 + 16 + m), e.y);  // muxChoices[1][m]
    }
    EXPECT_EQ(outOf(r, window), entry(secondSegmentWindowTables, 62, 2));
}

TEST(WindowStep, WaitsForItsSixthInput) {
    CircuitRun r;
    const Window window = firstSegment(7);
    for (int k = 0; k < 4; ++k) r.store(window.component, window.base + 2 + k, 0);
    r.store(window.component, window.base, 0);
    EXPECT_EQ(r.ctx.pendingInputs[window.component], 1);
    EXPECT_EQ(r.ctx.assignedFlags[window.base + 6], 0);
    EXPECT_EQ(r.ctx.pendingInputs[67 + 2 * 7], 36);
    r.store(window.component, window.base + 1, 1);
    EXPECT_EQ(r.ctx.pendingInputs[67 + 2 * 7], 0);
    EXPECT_EQ(r.ctx.pendingInputs[68 + 2 * 7], 0);
    EXPECT_EQ(outOf(r, window), kNeutral);
}

}  // namespace
