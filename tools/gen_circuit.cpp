// Writes the circuit's constant tables and its window functions into one directory:
//   gen_circuit <output-dir>
// From the templates of circuit_data.hpp it derives the hash tables, the component and signal
// numbering, the entry tables, the input bitmap and the witness map; from the base points it
// derives the 126 window tables. Every derived figure is checked against the known ones, and the
// run stops with a one-line message at the first that differs.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/curve_tables.hpp"
#include "tools/numbering.hpp"
#include "tools/require.hpp"
#include "tools/source_text.hpp"
#include "tools/templates.hpp"
#include "tools/witness_order.hpp"

using namespace generator;

namespace {

void writeFile(const std::string& dir, const std::string& name, const std::string& content) {
    std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    require(static_cast<bool>(out), "cannot create " + path);
    out << content;
    out.close();
    require(static_cast<bool>(out), "cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen_circuit <output-dir>");
    const std::string dir = argv[1];

    checkTemplates();
    const Numbering num;
    const std::vector<uint32_t> inputMap = buildInputMap(num);
    const std::vector<WitnessSection> witness = buildWitness(num);
    const std::vector<SegmentTables> segments = buildCurveTables();

    // Everything is built before the first file is written, so a failed check leaves no file.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"keys.hpp", keysHpp()},
        {"functions.hpp", functionsHpp(num)},
        {"tables.cpp", tablesCpp(num, inputMap, witness)},
        {"windows_first.cpp", windowsCpp(num, 0, segments[0])},
        {"windows_second.cpp", windowsCpp(num, 1, segments[1])},
    };
    for (const auto& [name, content] : files) writeFile(dir, name, content);
    return 0;
}
