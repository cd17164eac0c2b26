// MultiMux4, BabyAdd and Num2Bits: the component functions shared by every instance.
#include "circuit/functions.hpp"
#include "circuit/placeholder.hpp"

void MultiMux4_e43006c194d99269(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
void BabyAdd_4d10bd4b8f5eb590(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
void Num2Bits_615abe7f710c8f9d(Tarvex_CalcWit*) {
    notBuiltYet(__func__);
}
