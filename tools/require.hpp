// The generator stops with a one-line message at the first check that fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace generator {

[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "gen_circuit: %s\n", message.c_str());
    std::exit(1);
}

inline void require(bool ok, const std::string& message) {
    if (!ok) fail(message);
}

template <class Integer>
std::string str(Integer value) {
    return std::to_string(value);
}

}  // namespace generator
