#include "c/utils.hpp"

#include <iomanip>
#include <sstream>

uint64_t fnv1a(std::string name) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : name) {
        // The keys in the tables were made with signed chars, so bytes >= 0x80 extend their sign.
        hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string int_to_hex(uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::setfill('0') << std::setw(16) << std::hex << value;
    return text.str();
}
