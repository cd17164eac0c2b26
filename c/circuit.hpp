// Record types of the constant circuit description, shared by the runtime and the generated
// circuit.
#pragma once

#include <cstdint>

class Tarvex_CalcWit;

// A component function finds the component it computes in the context's currentComponent.
typedef void (*Tarvex_ComponentFunc)(Tarvex_CalcWit* ctx);

enum Tarvex_EntryType : int32_t {
    signalEntry = 0,
    componentEntry = 1,
};

struct Tarvex_HashSlot {
    uint64_t nameKey;  // 0 marks an empty slot
    int32_t entryIndex;
};

struct Tarvex_Entry {
    int32_t offset;        // absolute index of element 0 (signal or component)
    const int32_t* sizes;  // suffix products of the dimensions, then 1, then 0
    Tarvex_EntryType type;
};

struct Tarvex_Component {
    const Tarvex_HashSlot* hashTable;  // 256 slots, shared by every instance of the template
    const Tarvex_Entry* entryTable;
    Tarvex_ComponentFunc run;
    int32_t inputSignalCount;
};

struct Tarvex_Circuit {
    int32_t signalCount;
    int32_t componentCount;
    int32_t inputCount;
    int32_t outputCount;
    int32_t witnessCount;
    const int32_t* wit2sig;
    const Tarvex_Component* components;
    const uint32_t* mapIsInput;
    const char* primeText;
};

// Hash tables have this many slots; a key's home slot is its low byte.
constexpr int kHashSlots = 256;

// The one circuit built into the program.
extern const Tarvex_Circuit _circuit;
