// The text of each generated file under circuit/, laid out as clang-format leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/curve_tables.hpp"
#include "tools/numbering.hpp"
#include "tools/witness_order.hpp"

namespace generator {

std::string keysHpp();
std::string functionsHpp(const Numbering& num);
std::string tablesCpp(const Numbering& num, const std::vector<uint32_t>& inputMap,
                      const std::vector<WitnessSection>& witness);
std::string windowsCpp(const Numbering& num, int segment, const SegmentTables& tables);

}  // namespace generator
