// The calculation context of one run: the signal store with its assign-once rules, name lookup,
// pending-input counts that run each component at its last input, constraint checks and log.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <vector>

#include "c/circuit.hpp"
#include "c/zqfield.hpp"

// Status of a run stopped by a signal-rule violation.
constexpr int kSignalRuleStatus = 3;

class Tarvex_CalcWit {
public:
    uint8_t* assignedFlags;
    int32_t* pendingInputs;
    mpz_t* signalStore;
    const Tarvex_Circuit* circuitDesc;
    ZqField* fieldArith;
    int32_t currentComponent;
    // When set, every store appends its signal index: lets tests follow the order of stores.
    std::vector<int32_t>* storeTrace = nullptr;

    explicit Tarvex_CalcWit(const Tarvex_Circuit* circuit);
    ~Tarvex_CalcWit();
    Tarvex_CalcWit(const Tarvex_CalcWit&) = delete;
    Tarvex_CalcWit& operator=(const Tarvex_CalcWit&) = delete;

    void reset();

    int32_t getSubComponentOffset(int32_t component, uint64_t key) {
        return lookup(component, key, componentEntry).offset;
    }
    const int32_t* getSubComponentSizes(int32_t component, uint64_t key) {
        return lookup(component, key, componentEntry).sizes;
    }
    int32_t getSignalOffset(int32_t component, uint64_t key) {
        return lookup(component, key, signalEntry).offset;
    }
    const int32_t* getSignalSizes(int32_t component, uint64_t key) {
        return lookup(component, key, signalEntry).sizes;
    }

    void getSignal(int32_t /*component*/, int32_t signal, mpz_t* value) {
        if (assignedFlags[signal] == 0) notAssigned(signal);
        mpz_set(*value, signalStore[signal]);
    }
    void setSignal(int32_t component, int32_t signal, const mpz_t* value) {
        if (assignedFlags[signal] != 0) assignedTwice(signal);
        assignedFlags[signal] = 1;
        mpz_set(signalStore[signal], *value);
        if (storeTrace != nullptr) storeTrace->push_back(signal);
        // Only a store into an input counts, and the last one runs the component inside it.
        if ((circuitDesc->mapIsInput[signal / 32] >> (signal % 32)) & 1u) {
            if (--pendingInputs[component] == 0) triggerComponent(component);
        }
    }
    void getWitness(int32_t position, mpz_t* value) {
        mpz_set(*value, signalStore[circuitDesc->wit2sig[position]]);
    }

    mpz_t* allocBigInts(int32_t n);
    // Neither allocates nor throws: destructors call it.
    void freeBigInts(mpz_t* group, int32_t n) noexcept;

    void triggerComponent(int32_t component);
    void checkConstraint(const mpz_t* a, const mpz_t* b, const char* label);
    void log(const mpz_t* value);

private:
    // Groups given back by component code, by count, kept for the next allocBigInts of that
    // count: a run takes and gives back tens of thousands of them. A spare group is poisoned, and
    // its integers wait outside it, where the leak checker still finds their limbs.
    struct SpareInteger {
        mpz_t* group;
        __mpz_struct integer;
    };
    struct Spares {
        std::vector<SpareInteger> places;  // one for each integer of every group ever made
        size_t held = 0;                   // the places in use, group after group
    };
    static constexpr int32_t kLargestPooled = 32;
    Spares spares[kLargestPooled + 1];

    // Component code resolves every name on every access, so the probe is inline.
    const Tarvex_Entry& lookup(int32_t component, uint64_t key, Tarvex_EntryType type) const {
        const Tarvex_Component& record = circuitDesc->components[component];
        const Tarvex_HashSlot* table = record.hashTable;
        unsigned slot = static_cast<unsigned>(key & 0xff);
        // Emptiness is tested first, or key 0 would match an empty slot.
        for (;; slot = (slot + 1) % kHashSlots) {
            if (table[slot].nameKey == 0) notFound(key);
            if (table[slot].nameKey == key) break;
        }
        const Tarvex_Entry& entry = record.entryTable[table[slot].entryIndex];
        if (entry.type != type) invalidType();
        return entry;
    }
    [[noreturn]] static void notAssigned(int32_t signal);
    [[noreturn]] static void assignedTwice(int32_t signal);
    [[noreturn]] static void notFound(uint64_t key);
    [[noreturn]] static void invalidType();
};
