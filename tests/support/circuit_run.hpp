// A fresh calculation context that a test drives by storing and loading signals.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "tests/support/numbers.hpp"

namespace support {

struct CircuitRun {
    explicit CircuitRun(const Tarvex_Circuit* circuit = &_circuit) : ctx(circuit) {
        ctx.storeTrace = &trace;
    }
    // Runs the whole circuit on its two inputs.
    CircuitRun(const mpz_class& in0, const mpz_class& in1) : CircuitRun() {
        ::testing::internal::CaptureStdout();
        store(0, 1, in0);
        store(0, 2, in1);
        logs = ::testing::internal::GetCapturedStdout();
    }

    void store(int32_t component, int32_t signal, const mpz_class& value) {
        ctx.setSignal(component, signal, raw(value));
    }
    mpz_class load(int32_t signal) {
        mpz_class value;
        ctx.getSignal(0, signal, raw(value));
        return value;
    }
    mpz_class witness(int32_t position) {
        mpz_class value = -1;  // no position holds it, so a read that writes nothing shows
        ctx.getWitness(position, raw(value));
        return value;
    }
    // Where in the trace a signal was stored.
    size_t storedAt(int32_t signal) const {
        return std::find(trace.begin(), trace.end(), signal) - trace.begin();
    }

    Tarvex_CalcWit ctx;
    std::vector<int32_t> trace;  // the signal of every store, in order
    std::string logs;            // what a run of the whole circuit printed
};

}  // namespace support
