// Questions about the templates, their hash tables, and the checks that they are consistent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/circuit_data.hpp"

namespace generator {

int elementCount(const std::vector<int>& dims);
const Template& templateNamed(const std::string& name);
int entryIndex(const Template& t, const std::string& name);

struct Slot {
    uint64_t key = 0;
    int entry = 0;
};
using HashTable = std::array<Slot, 256>;

// Entry order, each key from its home slot (low byte) to the first free slot, 255 wrapping to 0.
HashTable placeKeys(const Template& t);

void checkTemplates();

}  // namespace generator
