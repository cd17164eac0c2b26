// Stands in for a component function whose body is not built yet: fails loudly if ever run.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void notBuiltYet(const char* function) {
    std::fprintf(stderr, "component function %s is not built yet\n", function);
    std::exit(70);
}
