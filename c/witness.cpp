// The program: one run, and the one place where a failure becomes an exit status.
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "c/main.hpp"

int main(int argc, char* argv[]) {
    try {
        return witnessMain(argc, argv);
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const nlohmann::json::exception& e) {
        // The JSON reader's own errors are all about the input file.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // The computation failed: a constraint, a lookup, or memory.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
