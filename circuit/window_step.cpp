#include "circuit/window_step.hpp"

#include "circuit/component_code.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

// Temporaries of the step, in the order they are taken.
enum Temp {
    selector0Copy,
    selectorFirstCondition,
    counter,  // shared by both loops
    selectorCopy,
    selectorNext,
    selectorBound,
    selectorCondition,
    tableStart,
    tableFirstBound,
    tableFirstCondition,
    table,  // 32 integers: x0, y0, x1, y1, ... x15, y15
    tableNext,
    tableLaterBound,
    tableCondition,
    leftXCopy,
    leftYCopy,
    rightXCopy,
    rightYCopy,
    sumXCopy,
    sumYCopy,
    kTemps
};

constexpr int kTableTexts = 2 + kWindowOwnTexts;

// Entry 0 of every table is the neutral point; the window's own texts follow it.
void parseTable(mpz_t* block, const char* const ownTexts[kWindowOwnTexts]) {
    constant(&block[0], "0");
    constant(&block[1], "1");
    for (int k = 0; k < kWindowOwnTexts; ++k) constant(&block[2 + k], ownTexts[k]);
}

}  // namespace

void escalarMulWindowStep(Tarvex_CalcWit* ctx, const char* const ownTexts[kWindowOwnTexts]) {
    std::array<int32_t, kTemps> counts;
    counts.fill(1);
    counts[table] = kTableTexts;
    Temporaries<kTemps> t(ctx, counts);
    constant(t[selectorBound], "4");
    constant(t[tableFirstBound], "16");
    constant(t[tableLaterBound], "16");
    ZqField* f = ctx->fieldArith;

    copyIn(ctx, t[selector0Copy],
           {inSub(ctx, key::tableMux, key::muxSelect, 0), own(ctx, key::selector, 0)});

    constant(t[selectorFirstCondition], "1");
    constant(t[counter], "1");
    loopWhile(ctx, t[selectorFirstCondition],
              {t[counter], t[selectorNext], t[selectorBound], t[selectorCondition]}, [&] {
                  copyIn(ctx, t[selectorCopy],
                         {inSub(ctx, key::tableMux, key::muxSelect, counterAt(t[counter])),
                          own(ctx, key::selector, counterAt(t[counter]))});
              });

    // The table is parsed again in every pass: the 64,512 parses of a run are its fixed cost.
    constant(t[tableStart], "0");
    f->copyn(t[counter], t[tableStart], 1);
    f->lt(t[tableFirstCondition], t[counter], t[tableFirstBound]);
    loopWhile(
        ctx, t[tableFirstCondition],
        {t[counter], t[tableNext], t[tableLaterBound], t[tableCondition]}, [&] {
            const Sig x = inSub(ctx, key::tableMux, key::muxChoices, 0, counterAt(t[counter]));
            const int32_t xAt = 2 * index(ctx, t[counter]);
            parseTable(t[table], ownTexts);
            store(ctx, x, &t[table][xAt]);
            const Sig y = inSub(ctx, key::tableMux, key::muxChoices, 1, counterAt(t[counter]));
            store(ctx, y, &t[table][2 * index(ctx, t[counter]) + 1]);
        });

    copyIn(ctx, t[leftXCopy], {inSub(ctx, key::pointAdder, key::leftX), own(ctx, key::in, 0)});
    copyIn(ctx, t[leftYCopy], {inSub(ctx, key::pointAdder, key::leftY), own(ctx, key::in, 1)});
    copyIn(ctx, t[rightXCopy],
           {inSub(ctx, key::pointAdder, key::rightX), inSub(ctx, key::tableMux, key::out, 0)});
    copyIn(ctx, t[rightYCopy],
           {inSub(ctx, key::pointAdder, key::rightY), inSub(ctx, key::tableMux, key::out, 1)});

    copyOut(ctx, t[sumXCopy], inSub(ctx, key::pointAdder, key::sumX), key::out, 0);
    copyOut(ctx, t[sumYCopy], inSub(ctx, key::pointAdder, key::sumY), key::out, 1);
}
