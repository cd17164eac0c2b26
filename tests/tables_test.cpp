// The circuit description as the runtime reads it: lookups through the context on _circuit, the
// slots the keys stand in, the input bitmap against each component's own signals, the witness map
// and the component records.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "c/circuit.hpp"
#include "c/utils.hpp"
#include "circuit/functions.hpp"
#include "circuit/keys.hpp"
#include "tests/support/numbers.hpp"

using namespace support;

// One table of each kind: this file does not link unless their names are program-wide.
extern const Tarvex_Component _components[];
// A const object at namespace scope has internal linkage in C++ unless it is declared extern, so
// the definitions of these tables need extern, or such a declaration in view, for the names to
// resolve here.
extern const int32_t _wit2sig[];
extern const uint32_t _mapIsInput[];
extern const Tarvex_HashSlot _htBabyAdd[];
extern const Tarvex_Entry _entryTableEscalarMulWindow_63[];
extern const int32_t sizes_2_16[];

namespace {

bool isInput(int32_t signal) {
    // Bit s % 32 of word s / 32 stands for signal s, lowest bit first: the last signal, 13108, is
    // bit 20 of word 409. The caller must keep the signal in range.
    return (_circuit.mapIsInput[signal / 32] >> (signal % 32)) & 1u;
}

// The signals a component's entry table addresses, found from its template's occupied slots.
std::vector<int32_t> ownSignals(int32_t component) {
    const Tarvex_Component& record = _circuit.components[component];
    std::vector<int32_t> signals;
    for (int slot = 0; slot < kHashSlots; ++slot) {
        // Key 0 marks an empty slot. A key moves on when its home slot is taken, so the scan
        // covers all slots; the signals come out in slot order, not in numeric order.
        if (record.hashTable[slot].nameKey == 0) continue;
        const Tarvex_Entry& entry = record.entryTable[record.hashTable[slot].entryIndex];
        // Sub-components stand in the same entry table, but their offsets are component indices;
        // taken for signals, they would be counted against the wrong owner.
        if (entry.type != signalEntry) continue;
        // sizes[0] is the element count over all dimensions, so a 2 by 16 array yields 32
        // consecutive signals and a scalar yields 1.
        for (int32_t k = 0; k < entry.sizes[0]; ++k) signals.push_back(entry.offset + k);
    }
    return signals;
}

TEST(CircuitTables, Record) {
    EXPECT_EQ(_circuit.signalCount, 13109);
    // Main, Pedersen and two EscalarMuls, then 126 windows with a multiplexer and an adder each,
    // then two Num2Bits: 4 + 126 * 3 + 2 = 384.
    EXPECT_EQ(_circuit.componentCount, 384);
    EXPECT_EQ(_circuit.inputCount, 2);
    EXPECT_EQ(_circuit.outputCount, 2);
    EXPECT_EQ(_circuit.witnessCount, 5541);
    EXPECT_EQ(_circuit.primeText, kPrime);
}

TEST(CircuitTables, TablesGoByTheirNames) {
    // These compare addresses, not contents: a second table with equal values would fail.
    EXPECT_EQ(_circuit.components, _components);
    EXPECT_EQ(_circuit.wit2sig, _wit2sig);
    EXPECT_EQ(_circuit.mapIsInput, _mapIsInput);
    EXPECT_EQ(_components[68].hashTable, _htBabyAdd);
    EXPECT_EQ(_components[193].entryTable, _entryTableEscalarMulWindow_63);
    EXPECT_EQ(Tarvex_CalcWit(&_circuit).getSignalSizes(67, key::muxChoices), sizes_2_16);
}

TEST(CircuitTables, SignalLookups) {
    struct Case {
        const char* what;
        int32_t component;
        uint64_t key;
        std::vector<int32_t> index;
        int32_t signal;
    };
    const std::vector<Case> cases = {
        {"in[1] of Main", 0, key::in, {1}, 2},
        {"out[0] of Main", 0, key::out, {0}, 3},
        // Probes slots 140 to 143 before it meets the key in slot 144.
        {"term3210[0] of the first multiplexer", 67, key::term3210, {0}, 807},
        {"prod20 of the first multiplexer, in slot 0", 67, key::prod20, {}, 840},
        {"muxChoices[1][15] of the last multiplexer", 380, key::muxChoices, {1, 15}, 12554},
        {"sumX of the last adder", 381, key::sumX, {}, 12601},
        {"sumY of the last adder", 381, key::sumY, {}, 12602},
        {"selector[3] of second-segment window 62", 255, key::selector, {3}, 12520},
        {"startPoint[1] of the second EscalarMul", 3, key::startPoint, {1}, 6808},
        {"out[249] of the second Num2Bits, the last signal", 383, key::out, {249}, 13108},
    };
    Tarvex_CalcWit ctx(&_circuit);
    for (const auto& [what, component, key, index, signal] : cases) {
        SCOPED_TRACE(what);
        // sizes[k] is the number of elements from dimension k inward, so sizes[k + 1] is the
        // stride of index k. For a 2 by 16 array the list is {32, 16, 1, 0}: index {1, 15} adds 1
        // * 16 + 15 * 1 = 31 to the offset, and signal 12554 is 12523 + 31.
        const int32_t* sizes = ctx.getSignalSizes(component, key);
        int32_t found = ctx.getSignalOffset(component, key);
        for (size_t k = 0; k < index.size(); ++k) {
            // The quotient is the length of dimension k, 32 / 16 = 2 and then 16 / 1 = 16 in that
            // array. Without this check an index too large for its row could still land on the
            // expected signal through the next row.
            ASSERT_LT(index[k], sizes[k] / sizes[k + 1]);
            found += index[k] * sizes[k + 1];
        }
        // As many indices as the signal has dimensions.
        EXPECT_EQ(sizes[index.size()], 1);
        // The 0 ends the list. For a scalar, which has no indices, the two checks read sizes[0] =
        // 1 and sizes[1] = 0.
        EXPECT_EQ(sizes[index.size() + 1], 0);
        EXPECT_EQ(found, signal);
    }
}

TEST(CircuitTables, SubComponentLookups) {
    struct Case {
        const char* what;
        int32_t component;
        uint64_t key;
        int32_t element;
        int32_t found;
    };
    const std::vector<Case> cases = {
        {"hasher of Main", 0, key::hasher, 0, 1},
        {"splitters[1] of Main", 0, key::splitters, 1, 383},
        {"segmentMuls[1] of Pedersen", 1, key::segmentMuls, 1, 3},
        // Passes startPoint in slot 10 and finds windows in slot 11.
        {"windows[0] of the first EscalarMul", 2, key::windows, 0, 4},
        {"windows[0] of the second EscalarMul", 3, key::windows, 0, 193},
        {"windows[62] of the second EscalarMul", 3, key::windows, 62, 255},
        {"tableMux of first-segment window 0", 4, key::tableMux, 0, 67},
        {"pointAdder of second-segment window 62", 255, key::pointAdder, 0, 381},
    };
    Tarvex_CalcWit ctx(&_circuit);
    for (const auto& [what, component, key, element, found] : cases) {
        SCOPED_TRACE(what);
        const int32_t* sizes = ctx.getSubComponentSizes(component, key);
        // The element is bounded first, because with a stride of 0 a wrong element would give the
        // same component index as element 0 and go unnoticed.
        ASSERT_LT(element, sizes[0]);
        // A single sub-component has sizes {1, 0}: element 0 only.
        EXPECT_EQ(ctx.getSubComponentOffset(component, key) + element * sizes[1], found);
    }
}

TEST(CircuitTables, KeysStandInTheirSlots) {
    struct Case {
        const char* what;
        int32_t component;
        int slot;
        uint64_t key;
        int32_t entry;
    };
    const std::vector<Case> cases = {
        {"prod20 uses slot 0 of every multiplexer", 67, 0, key::prod20, 20},
        {"the same table serves the last multiplexer", 380, 0, key::prod20, 20},
        {"termBase in its home slot", 67, 140, key::termBase, 0},
        {"term3210, moved on from 140 past four keys", 67, 144, key::term3210, 15},
        {"startPoint in its home slot 10", 2, 10, key::startPoint, 1},
        {"windows, moved on from 10", 3, 11, key::windows, 3},
        {"out in slot 255 of Main", 0, 255, key::out, 2},
        {"in in slot 190 of a window", 200, 190, key::in, 1},
        {"BabyAdd holds no in: slot 190 is empty", 68, 190, 0, 0},
        {"after slot 255 of Main comes an empty slot 0", 0, 0, 0, 0},
    };
    for (const auto& [what, component, slot, key, entry] : cases) {
        SCOPED_TRACE(what);
        // Reads the slot directly instead of through the context: a lookup probes onward and could
        // still find a key that had moved to a later slot, so this is what pins the layout. An
        // empty slot is expected to hold key 0 and entry index 0.
        const Tarvex_HashSlot& found = _circuit.components[component].hashTable[slot];
        EXPECT_EQ(found.nameKey, key);
        EXPECT_EQ(found.entryIndex, entry);
    }
    // The names that an input file can bring in hash to the keys that the tables hold.
    EXPECT_EQ(fnv1a("in"), key::in);
    EXPECT_EQ(fnv1a("out"), key::out);
}

TEST(CircuitTables, FailedLookups) {
    struct Case {
        const char* what;
        bool subComponent;
        uint64_t key;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Home slot 255 holds out; the probe wraps to slot 0, which is empty.
        {"absent key, home slot 255", false, 0x12345678abcdefffULL,
         "hash not found: 0x12345678abcdefff"},
        {"absent key as a sub-component", true, 0x12345678abcdefffULL,
         "hash not found: 0x12345678abcdefff"},
        {"a sub-component asked for as a signal", false, key::hasher, "invalid type"},
        {"a signal asked for as a sub-component", true, key::in, "invalid type"},
    };
    Tarvex_CalcWit ctx(&_circuit);
    for (const auto& [what, subComponent, key, message] : cases) {
        SCOPED_TRACE(what);
        try {
            // The returned offset is dropped, since only the exception counts. In component 0, in
            // is a signal and hasher a sub-component, so the last two rows do find their key and
            // must fail on the type of its entry.
            subComponent ? ctx.getSubComponentOffset(0, key) : ctx.getSignalOffset(0, key);
            ADD_FAILURE() << "lookup did not fail";
        } catch (const std::runtime_error& e) {
            // The text tells an absent key from one of the wrong type, as both throw
            // std::runtime_error. Another exception type would leave the test body and fail the
            // test.
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(CircuitTables, WitnessPositions) {
    struct Case {
        int32_t position;
        int32_t signal;
    };
    const std::vector<Case> cases = {
        {0, 0},                     // the constant 1
        {1, 12601},                 // sumX and sumY of the last adder: the outputs
        {2, 12602},    {3, 1},      // Main's in
        {4, 2},        {5, 12609},  // bit 1 of in[0]
        {254, 12860},               // bit 1 of in[1]
        {503, 6551},                // the first segment's sum
        {505, 847},                 // sumX of component 68
        {2985, 6509},   // out[0] of component 191, first of window 62's shortened pattern
        {3022, 6556},   // prodCross of component 192
        {3023, 6897},   // sumX of component 257
        {5540, 12606},  // prodCross of component 381
    };
    for (const auto& [position, signal] : cases) {
        SCOPED_TRACE(position);
        // These fixed pairs catch a reordered map, which the test for repeated signals would
        // accept.
        EXPECT_EQ(_circuit.wit2sig[position], signal);
    }
}

TEST(CircuitTables, NoSignalTwiceInTheWitness) {
    std::set<int32_t> seen;
    for (int32_t position = 0; position < _circuit.witnessCount; ++position) {
        const int32_t signal = _circuit.wit2sig[position];
        ASSERT_GE(signal, 0);
        ASSERT_LT(signal, _circuit.signalCount);
        EXPECT_TRUE(seen.insert(signal).second) << "signal " << signal << " at " << position;
    }
    EXPECT_EQ(seen.size(), 5541u);
}

// The set bits among a component's own signals number its inputSignalCount; every signal but 0
// belongs to exactly one component, so no bit is set outside them.
TEST(CircuitTables, InputBitsMatchEachComponentsInputCount) {
    std::vector<int> owners(_circuit.signalCount, 0);
    int32_t inputs = 0;
    for (int32_t c = 0; c < _circuit.componentCount; ++c) {
        SCOPED_TRACE(c);
        int32_t set = 0;
        for (int32_t s : ownSignals(c)) {
            // The range is asserted before the signal serves as an index into owners and the
            // bitmap. Signal 0, the constant 1, must not turn up in a component.
            ASSERT_GT(s, 0);
            ASSERT_LT(s, _circuit.signalCount);
            ++owners[s];
            set += isInput(s);
        }
        EXPECT_EQ(set, _circuit.components[c].inputSignalCount);
        inputs += set;
    }
    // Windows have 6 inputs, multiplexers 36 and adders 4, which makes 126 * 46 = 5796. The other
    // six components account for the remaining 1008.
    EXPECT_EQ(inputs, 6804);
    EXPECT_EQ(owners[0], 0);
    EXPECT_FALSE(isInput(0));
    int32_t allSet = 0;
    for (int32_t s = 1; s < _circuit.signalCount; ++s) {
        EXPECT_EQ(owners[s], 1) << "signal " << s;
        allSet += isInput(s);
    }
    // This total comes straight from the bitmap, the earlier one through the entry tables; a bit
    // set on a signal that no component owns would raise only this one.
    EXPECT_EQ(allSet, 6804);
    // Bits past the last signal are clear.
    EXPECT_EQ(_circuit.mapIsInput[409] >> (13109 % 32), 0u);
}

TEST(CircuitTables, RecordsRunTheirFunctions) {
    std::set<Tarvex_ComponentFunc> windowFunctions;
    for (int32_t c = 0; c < _circuit.componentCount; ++c) {
        const Tarvex_Component& record = _circuit.components[c];
        ASSERT_NE(record.run, nullptr) << "component " << c;
        ASSERT_NE(record.hashTable, nullptr) << "component " << c;
        ASSERT_NE(record.entryTable, nullptr) << "component " << c;
        // Windows are recognised by the slot table they share with component 4, the first of them;
        // 63 in each segment make the 126 expected below.
        if (record.hashTable == _circuit.components[4].hashTable) {
            windowFunctions.insert(record.run);
        }
    }
    EXPECT_EQ(windowFunctions.size(), 126u) << "every window has a function of its own";

    struct Case {
        int32_t first;
        int32_t step;
        int32_t count;
        Tarvex_ComponentFunc run;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, Main_49e763aed00877a8},
        {1, 1, 1, Pedersen_e89189a40b66818b},
        {2, 1, 1, EscalarMul_f29b0428f5d364a5},
        {3, 1, 1, EscalarMul_013c1dd4c0cce6a8},
        {4, 1, 1, EscalarMulWindow_8a817f91638c8624},
        {66, 1, 1, EscalarMulWindow_04331b56a98f2867},
        {193, 1, 1, EscalarMulWindow_c58c15588b83ea88},
        {255, 1, 1, EscalarMulWindow_d9853d1d04a8f6cb},
        {67, 2, 63, MultiMux4_e43006c194d99269},
        {256, 2, 63, MultiMux4_e43006c194d99269},
        {68, 2, 63, BabyAdd_4d10bd4b8f5eb590},
        {257, 2, 63, BabyAdd_4d10bd4b8f5eb590},
        {382, 1, 2, Num2Bits_615abe7f710c8f9d},
    };
    for (const auto& [first, step, count, run] : cases) {
        for (int32_t k = 0; k < count; ++k) {
            // A row covers first, first + step and so on: {67, 2, 63} reaches 67, 69 and on to
            // 191, and the adders take the even indices from 68 to 192 in between.
            EXPECT_EQ(_circuit.components[first + k * step].run, run)
                << "component " << first + k * step;
        }
    }
}

}  // namespace
