#include "circuit/window_step.hpp"

#include "circuit/placeholder.hpp"

void escalarMulWindowStep(Tarvex_CalcWit*, const char* const*) {
    notBuiltYet(__func__);
}
