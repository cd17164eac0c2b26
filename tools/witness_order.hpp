// The witness order and the input map: which signals the witness keeps, and which count as inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/numbering.hpp"

namespace generator {

// The witness map, kept in labelled sections so tables.cpp can say what each part is.
struct WitnessSection {
    std::string label;
    std::vector<int> signals;
};

std::vector<WitnessSection> buildWitness(const Numbering& num);

// Bit s % 32 of word s / 32 is set when signal s is an input of its component.
std::vector<uint32_t> buildInputMap(const Numbering& num);

}  // namespace generator
