// Main, Pedersen and EscalarMul on the real tables: the order of their stores, which decides
// when each sub-component runs, and how the values travel between them.
#include <gtest/gtest.h>

#include <vector>

#include "c/calcwit.hpp"
#include "tests/support/circuit_run.hpp"

using namespace support;

namespace {

// Signals of the components the values travel through.
constexpr int32_t kMainOut = 3;
constexpr int32_t kPedersenIn = 5;
constexpr int32_t kPedersenOut = 505;
constexpr int32_t kEscalarMulBase[2] = {507, 6557};  // in[250], startPoint[2], out[2]
constexpr int32_t kWindowBase[2] = {761, 6811};      // window w at base + 92·w

const mpz_class kTop = power(2, 250) - 1;

TEST(Composition, EverySignalIsStoredOnceAndTwoLinesAreLogged) {
    CircuitRun run(123456789, 987654321);
    EXPECT_EQ(run.logs, "Log: 3\nLog: 3\n");
    EXPECT_EQ(run.trace.size(), static_cast<size_t>(_circuit.signalCount - 1));
    for (int32_t s = 0; s < _circuit.signalCount; ++s) {
        ASSERT_EQ(run.ctx.assignedFlags[s], 1) << "signal " << s;
    }
    for (int32_t c = 0; c < _circuit.componentCount; ++c) {
        ASSERT_EQ(run.ctx.pendingInputs[c], 0) << "component " << c;
    }
    EXPECT_EQ(run.ctx.currentComponent, 0);
}

TEST(Composition, BitsReachTheHasherInterleaved) {
    CircuitRun run(kTop, 5);
    std::vector<int32_t> hasherIn;
    for (int32_t s : run.trace) {
        if (s >= kPedersenIn && s < kPedersenIn + 500) hasherIn.push_back(s - kPedersenIn);
    }
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 250; ++i) {
        expected.push_back(i);
        expected.push_back(250 + i);
    }
    EXPECT_EQ(hasherIn, expected);
    // The hasher runs at its 500th input: its first store follows the store of in[499].
    EXPECT_EQ(run.trace[run.storedAt(kPedersenIn + 499) + 1], kEscalarMulBase[0]);
    for (int i = 0; i < 250; ++i) {
        EXPECT_EQ(run.load(kPedersenIn + i), 1);
        EXPECT_EQ(run.load(kPedersenIn + 250 + i), i == 0 || i == 2 ? 1 : 0);
    }
}

TEST(Composition, SegmentsChainAndResultsTravelOut) {
    CircuitRun run(77, 88);
    const int32_t firstOut = kEscalarMulBase[0] + 252, secondStart = kEscalarMulBase[1] + 250;
    const int32_t secondOut = kEscalarMulBase[1] + 252;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(run.load(secondStart + k), run.load(firstOut + k));
        EXPECT_EQ(run.load(kPedersenOut + k), run.load(secondOut + k));
        EXPECT_EQ(run.load(kMainOut + k), run.load(secondOut + k));
        EXPECT_EQ(run.load(secondOut + k), run.load(kWindowBase[1] + 92 * 62 + 6 + k));
    }
    EXPECT_EQ(run.load(kEscalarMulBase[0] + 250), 0);  // the neutral start point
    EXPECT_EQ(run.load(kEscalarMulBase[0] + 251), 1);
    // Every bit of segment 1 is stored after segment 0 has finished.
    EXPECT_GT(run.storedAt(kEscalarMulBase[1]), run.storedAt(firstOut + 1));
}

TEST(Composition, WindowsRunInOrderWithTheirSelectorBits) {
    CircuitRun run(kTop, 0);
    for (int seg = 0; seg < 2; ++seg) {
        SCOPED_TRACE(seg);
        // All 252 selector bits come before the first incoming point.
        const int32_t firstIn = kWindowBase[seg];
        for (int w = 0; w < 63; ++w) {
            const int32_t base = kWindowBase[seg] + 92 * w;
            EXPECT_LT(run.storedAt(base + 5), run.storedAt(firstIn));
            if (w > 0) {
                EXPECT_GT(run.storedAt(base + 1), run.storedAt(base - 92 + 7));
            }
            for (int k = 0; k < 4; ++k) {
                const bool bit = seg == 0 && 4 * w + k < 250;
                EXPECT_EQ(run.load(base + 2 + k), bit ? 1 : 0) << "window " << w;
            }
        }
    }
}

}  // namespace
