// Main, Pedersen and the two EscalarMul components: they move values and order the runs.
#include "circuit/functions.hpp"
#include "circuit/placeholder.hpp"

void Main_49e763aed00877a8(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
void Pedersen_e89189a40b66818b(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
void EscalarMul_f29b0428f5d364a5(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
void EscalarMul_013c1dd4c0cce6a8(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
