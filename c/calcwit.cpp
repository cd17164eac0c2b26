#include "c/calcwit.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "c/utils.hpp"

namespace {

// Base 10 with a leading "-" for a negative value.
std::string decimal(const mpz_t* value) {
    std::string text(mpz_sizeinbase(*value, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, *value);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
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
    reset();
}

Tarvex_CalcWit::~Tarvex_CalcWit() {
    for (int32_t n = 0; n < kPooledCounts; ++n) {
        for (mpz_t* group : spareGroups[n]) deleteGroup(group, n);
    }
    delete fieldArith;
    delete[] assignedFlags;
    for (int32_t s = 0; s < circuitDesc->signalCount; ++s) mpz_clear(signalStore[s]);
    delete[] signalStore;
    delete[] pendingInputs;
}

void Tarvex_CalcWit::reset() {
    for (int32_t s = 1; s < circuitDesc->signalCount; ++s) assignedFlags[s] = 0;
    for (int32_t c = 0; c < circuitDesc->componentCount; ++c) {
        pendingInputs[c] = circuitDesc->components[c].inputSignalCount;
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
    std::fprintf(stderr, "Accessing a not assigned signal: %d\n", signal);
    std::exit(kSignalRuleStatus);
}

void Tarvex_CalcWit::assignedTwice(int32_t signal) {
    std::fprintf(stderr, "Signal assigned twice: %d\n", signal);
    std::exit(kSignalRuleStatus);
}

mpz_t* Tarvex_CalcWit::newGroup(int32_t n) {
    // The group's place among the spare ones is made now, so that giving it back needs no memory.
    if (n >= 0 && n < kPooledCounts && ++groupsMade[n] > spareGroups[n].capacity()) {
        spareGroups[n].reserve(2 * groupsMade[n]);
    }
    mpz_t* group = new mpz_t[n];
    for (int32_t i = 0; i < n; ++i) mpz_init2(group[i], 256);
    return group;
}

void Tarvex_CalcWit::deleteGroup(mpz_t* group, int32_t n) {
    for (int32_t i = 0; i < n; ++i) mpz_clear(group[i]);
    delete[] group;
}

void Tarvex_CalcWit::triggerComponent(int32_t component) {
    const int32_t saved = currentComponent;
    currentComponent = component;
    circuitDesc->components[component].run(this);
    currentComponent = saved;
}

void Tarvex_CalcWit::checkConstraint(const mpz_t* a, const mpz_t* b, const char* label) {
    if (mpz_cmp(*a, *b) == 0) return;
    throw std::runtime_error(std::string("Constraint doesn't match, ") + label + ". " + decimal(a) +
                             " != " + decimal(b));
}

void Tarvex_CalcWit::log(const mpz_t* value) {
    std::printf("Log: %s\n", decimal(value).c_str());
}
