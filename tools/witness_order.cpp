/*
 * Derives two tables from a finished Numbering: the list of signals the witness keeps, grouped in
 * labelled sections, and a bit map of the signals that are inputs of their component. A signal's
 * witness position is its place when the sections are laid end to end, so the order of the
 * push_back calls is the witness order. Both functions build first and then check the result
 * against known counts and figures, ending the program on a mismatch.
 */
#include "tools/witness_order.hpp"

#include <set>

#include "tools/require.hpp"

namespace generator {

std::vector<WitnessSection> buildWitness(const Numbering& num) {
    const int hasher = num.sub(0, "hasher");
    auto segment = [&](int s) { return num.sub(hasher, "segmentMuls", s); };
    // The adder of a segment's last window holds the sum of the whole segment.
    auto lastAdder = [&](int s) {
        return num.sub(num.sub(segment(s), "windows", kWindowsPerSegment - 1), "pointAdder");
    };
    std::vector<WitnessSection> sections;
    sections.push_back({"the constant 1", {0}});
    // Segment 1 supplies the outputs at positions 1 and 2, ahead of the inputs at 3 and 4.
    sections.push_back({"sumX, sumY of " + num.components[lastAdder(1)].path + ", the outputs",
                        {num.signal(lastAdder(1), "sumX"), num.signal(lastAdder(1), "sumY")}});
    sections.push_back(
        {"in of Main, the inputs", {num.signal(0, "in", 0), num.signal(0, "in", 1)}});
    for (int k = 0; k < 2; ++k) {
        int splitter = num.sub(0, "splitters", k);
        WitnessSection bits{"out[1] to out[249] of " + num.describe(splitter), {}};
        // out[0] is left out, so each splitter adds 249 signals: positions 5 to 253 and 254 to
        // 502.
        for (int i = 1; i < 250; ++i) bits.signals.push_back(num.signal(splitter, "out", i));
        sections.push_back(bits);
    }
    // Takes positions 503 and 504, so the window sections start at 505.
    sections.push_back(
        {"sumX, sumY of " + num.components[lastAdder(0)].path + ", the first segment's sum",
         {num.signal(lastAdder(0), "sumX"), num.signal(lastAdder(0), "sumY")}});
    // The order of these names is part of the witness order, as each adds two consecutive
    // positions.
    const char* terms[] = {"term3210", "term321", "term320", "term310", "term32",
                           "term31",   "term30",  "term210", "term21",  "term20",
                           "term10",   "term2",   "term1",   "term0"};
    for (int s = 0; s < 2; ++s) {
        for (int w = 0; w < kWindowsPerSegment; ++w) {
            int window = num.sub(segment(s), "windows", w);
            int mux = num.sub(window, "tableMux");
            int adder = num.sub(window, "pointAdder");
            // A section holds 40 signals: 2 sums, 2 outputs, 28 term elements, 4 mux products and
            // 4 adder products. The last window of a segment has 38, and adding its sums again
            // would fail the duplicate check below.
            WitnessSection part{num.components[window].path, {}};
            // The last window's sum already stands with the segment's result.
            if (w != kWindowsPerSegment - 1) {
                part.signals.push_back(num.signal(adder, "sumX"));
                part.signals.push_back(num.signal(adder, "sumY"));
            }
            for (int i = 0; i < 2; ++i) part.signals.push_back(num.signal(mux, "out", i));
            for (const char* t : terms) {
                for (int i = 0; i < 2; ++i) part.signals.push_back(num.signal(mux, t, i));
            }
            for (const char* p : {"prod10", "prod20", "prod21", "prod210"}) {
                part.signals.push_back(num.signal(mux, p));
            }
            for (const char* p : {"prodXY", "prodYX", "prodMixed", "prodCross"}) {
                part.signals.push_back(num.signal(adder, p));
            }
            sections.push_back(part);
        }
    }
    std::vector<int> all;
    for (const WitnessSection& section : sections) {
        all.insert(all.end(), section.signals.begin(), section.signals.end());
    }
    // The size is settled before the listed positions are used as indexes into all.
    require(static_cast<int>(all.size()) == kWitnessCount,
            "witness has " + str(all.size()) + " positions");
    std::set<int> seen;
    for (int s : all) {
        require(s >= 0 && s < kSignalCount, "witness names signal " + str(s));
        require(seen.insert(s).second, "witness names signal " + str(s) + " twice");
    }
    for (const auto& [position, signal] : kWitnessFigures) {
        require(all[position] == signal, "witness position " + str(position) + " names " +
                                             str(all[position]) + ", expected " + str(signal));
    }
    // Catches a shift between the sections and the listed start of each segment's windows; for
    // segment 0 the start works out to 505.
    for (size_t s = 0; s < kSegmentFigures.size(); ++s) {
        int start = kSegmentFigures[s].witnessStart;
        int window0 = num.sub(segment(static_cast<int>(s)), "windows", 0);
        require(all[start] == num.signal(num.sub(window0, "pointAdder"), "sumX"),
                "window pattern of segment " + str(s) + " starts elsewhere");
    }
    return sections;
}

std::vector<uint32_t> buildInputMap(const Numbering& num) {
    // Rounds up to whole words: 33 signals would need 2.
    std::vector<uint32_t> words((kSignalCount + 31) / 32, 0);
    auto bit = [&](int s) { return (words[s / 32] >> (s % 32)) & 1u; };
    for (const Component& c : num.components) {
        int offset = c.firstSignal;
        for (const Block& b : c.tpl->layout) {
            // A non-input block runs no rounds here, but offset still moves past it below, which
            // keeps later blocks in place.
            for (int k = 0; k < b.count && b.input; ++k) {
                int s = offset + k;
                require(!bit(s), "signal " + str(s) + " set twice in the input map");
                // Signal 37 sets bit 5 of word 1.
                words[s / 32] |= 1u << (s % 32);
            }
            offset += b.count;
        }
    }
    int total = 0;
    // Counts again from the finished bits, by component range, so a bit that landed in a
    // neighbour's block shows up as a wrong count.
    for (const Component& c : num.components) {
        int set = 0;
        for (int s = c.firstSignal; s < c.firstSignal + c.tpl->signalCount; ++s) set += bit(s);
        require(set == c.tpl->inputSignalCount,
                num.describe(static_cast<int>(&c - num.components.data())) + " has " + str(set) +
                    " input bits");
        total += set;
    }
    require(total == kInputSignals, "input map sets " + str(total) + " bits");
    // Signal 0 lies in no component's block, so the counts above do not cover it.
    require(!bit(0), "signal 0 is marked as an input");
    // Covers the unused high bits of the last word; there are none when the signal count is a
    // multiple of 32.
    for (int s = kSignalCount; s < static_cast<int>(words.size()) * 32; ++s) {
        require(!bit(s), "input map sets a bit beyond the last signal");
    }
    return words;
}

}  // namespace generator
