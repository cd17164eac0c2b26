// The one window step that all 126 window functions of both segments run on their own tables.
#pragma once

#include "c/calcwit.hpp"

// Texts of a window table's entries 1 to 15: x1, y1, x2, y2, ... x15, y15.
constexpr int kWindowOwnTexts = 30;

void escalarMulWindowStep(Tarvex_CalcWit* ctx, const char* const ownTexts[kWindowOwnTexts]);
