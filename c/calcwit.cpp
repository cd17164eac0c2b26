/*
 * Sets up and tears down the state of a run and does the slower work behind the header's inline
 * accessors. Construction sizes flags, counts and signals from the circuit description, then
 * resets; after that, a store that brings a component's pending inputs to 0 runs it through
 * triggerComponent, nested inside the store. Signal-rule violations end the process, while failed
 * lookups and constraints throw.
 */
#include "c/calcwit.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "c/utils.hpp"

// The header makes both macros do nothing in a build without AddressSanitizer.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Base 10 with a leading "-" for a negative value.
std::string decimal(const mpz_t* value) {
    // Two extra places hold the sign and the closing zero byte, and GMP may count one digit too
    // many, so the text is cut below. For -5, 3 places are cut to 2.
    std::string text(mpz_sizeinbase(*value, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, *value);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Stands in for each integer of a spare group. AddressSanitizer does not see the accesses made
// inside GMP, so there a use must fault by itself: this has a limb to read, at no address, and so
// much room that a write goes there too.
constexpr __mpz_struct kFreedInteger = {INT_MAX, 1, nullptr};

size_t limbBytes(const __mpz_struct& integer) {
    return static_cast<size_t>(integer._mp_alloc) * sizeof(mp_limb_t);
}

mpz_t* newGroup(int32_t n) {
    mpz_t* group = new mpz_t[n];
    for (int32_t i = 0; i < n; ++i) mpz_init2(group[i], 256);
    return group;
}

void deleteGroup(mpz_t* group, int32_t n) {
    for (int32_t i = 0; i < n; ++i) mpz_clear(group[i]);
    delete[] group;
}

}  // namespace

Tarvex_CalcWit::Tarvex_CalcWit(const Tarvex_Circuit* circuit) : circuitDesc(circuit) {
    const int32_t signals = circuitDesc->signalCount;
    assignedFlags = new uint8_t[signals]();
    assignedFlags[0] = 1;
    pendingInputs = new int32_t[circuitDesc->componentCount];
    signalStore = new mpz_t[signals];
    mpz_init_set_ui(signalStore[0], 1);
    for (int32_t s = 1; s < signals; ++s) mpz_init2(signalStore[s], 256);

    mpz_t prime;
    mpz_init_set_str(prime, circuitDesc->primeText, 10);
    fieldArith = new ZqField(&prime);
    mpz_clear(prime);

    currentComponent = 0;
    // Comes last: components without inputs run inside it and need the store, flags and field
    // ready.
    reset();
}

Tarvex_CalcWit::~Tarvex_CalcWit() {
    // Taking a group out restores its real integers, which mpz_clear needs, and lowers held by n
    // until it is 0.
    for (int32_t n = 1; n <= kLargestPooled; ++n) {
        while (spares[n].held > 0) deleteGroup(allocBigInts(n), n);
    }
    delete fieldArith;
    delete[] assignedFlags;
    for (int32_t s = 0; s < circuitDesc->signalCount; ++s) mpz_clear(signalStore[s]);
    delete[] signalStore;
    delete[] pendingInputs;
}

void Tarvex_CalcWit::reset() {
    // Signal 0 keeps its flag and its constant 1. The other flags are cleared before any component
    // runs and sets some again.
    for (int32_t s = 1; s < circuitDesc->signalCount; ++s) assignedFlags[s] = 0;
    for (int32_t c = 0; c < circuitDesc->componentCount; ++c) {
        pendingInputs[c] = circuitDesc->components[c].inputSignalCount;
        // No input store will ever bring this count to 0, so the component runs here.
        if (pendingInputs[c] == 0) triggerComponent(c);
    }
}

void Tarvex_CalcWit::notFound(uint64_t key) {
    throw std::runtime_error("hash not found: " + int_to_hex(key));
}

void Tarvex_CalcWit::invalidType() {
    throw std::runtime_error("invalid type");
}

void Tarvex_CalcWit::notAssigned(int32_t signal) {
    // Exits instead of throwing, so no caller can catch it and go on.
    std::fprintf(stderr, "Accessing a not assigned signal: %d\n", signal);
    std::exit(kSignalRuleStatus);
}

void Tarvex_CalcWit::assignedTwice(int32_t signal) {
    std::fprintf(stderr, "Signal assigned twice: %d\n", signal);
    std::exit(kSignalRuleStatus);
}

mpz_t* Tarvex_CalcWit::allocBigInts(int32_t n) {
    if (n < 1 || n > kLargestPooled) return newGroup(n);
    Spares& spare = spares[n];
    if (spare.held == 0) {
        // The group's places are made now, so that giving it back needs no memory.
        spare.places.resize(spare.places.size() + n);
        return newGroup(n);
    }
    // The group given back last goes out first: with two groups of 4 spare, held falls from 8 to 4
    // and places 4 to 7 are read.
    spare.held -= n;
    const SpareInteger* places = &spare.places[spare.held];
    mpz_t* group = places->group;
    ASAN_UNPOISON_MEMORY_REGION(group, n * sizeof(mpz_t));
    for (int32_t i = 0; i < n; ++i) {
        *group[i] = places[i].integer;
        group[i]->_mp_size = 0;  // the value 0, in the room it had
        ASAN_UNPOISON_MEMORY_REGION(group[i]->_mp_d, limbBytes(*group[i]));
    }
    return group;
}

// The count must be the one the group was allocated with, since it picks the pool.
void Tarvex_CalcWit::freeBigInts(mpz_t* group, int32_t n) noexcept {
    if (n < 1 || n > kLargestPooled) return deleteGroup(group, n);
    Spares& spare = spares[n];
    for (int32_t i = 0; i < n; ++i) {
        // Done while the integer still holds its limb pointer, which is overwritten below.
        ASAN_POISON_MEMORY_REGION(group[i]->_mp_d, limbBytes(*group[i]));
        spare.places[spare.held++] = {group, *group[i]};
        *group[i] = kFreedInteger;
    }
    ASAN_POISON_MEMORY_REGION(group, n * sizeof(mpz_t));
}

void Tarvex_CalcWit::triggerComponent(int32_t component) {
    // Runs nest when a component stores another's last input, so the outer one must find its own
    // index again afterwards.
    const int32_t saved = currentComponent;
    currentComponent = component;
    circuitDesc->components[component].run(this);
    currentComponent = saved;
}

void Tarvex_CalcWit::checkConstraint(const mpz_t* a, const mpz_t* b, const char* label) {
    // Compares plain integers without reducing by the prime: 1 and prime + 1 do not match.
    if (mpz_cmp(*a, *b) == 0) return;
    throw std::runtime_error(std::string("Constraint doesn't match, ") + label + ". " + decimal(a) +
                             " != " + decimal(b));
}

void Tarvex_CalcWit::log(const mpz_t* value) {
    std::printf("Log: %s\n", decimal(value).c_str());
}
