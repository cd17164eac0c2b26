/*
 * Computes one step of a point sum: four selector bits and a table of sixteen points go into the
 * tableMux subcomponent, pointAdder adds the point it picks to the step's own in point, and the
 * sum is copied to out. The stages must stay in this order, because each one reads signals that an
 * earlier one has set.
 */
#include "circuit/window_step.hpp"

#include "circuit/component_code.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

constexpr int kTableTexts = 2 + kWindowOwnTexts;

// Entry 0 of every table is the neutral point; the window's own texts follow it.
void parseTable(mpz_t* block, const char* const ownTexts[kWindowOwnTexts]) {
    // Entry 0 is (0, 1). Adding it leaves a point as it was, so a window whose selectors are all 0
    // passes in through to out.
    constant(&block[0], "0");
    constant(&block[1], "1");
    // Entry e has its x at 2e and its y at 2e + 1: ownTexts[0], which is x1, lands in block[2].
    for (int k = 0; k < kWindowOwnTexts; ++k) constant(&block[2 + k], ownTexts[k]);
}

}  // namespace

void escalarMulWindowStep(Tarvex_CalcWit* ctx, const char* const ownTexts[kWindowOwnTexts]) {
    Temporaries t(ctx);
    mpz_t* selector0Copy = t.take();
    mpz_t* selectorFirstCondition = t.take();
    mpz_t* counter = t.take();  // shared by both loops
    mpz_t* selectorCopy = t.take();
    mpz_t* selectorNext = t.take();
    const mpz_t* selectorBound = t.takeConstant("4");
    mpz_t* selectorCondition = t.take();
    mpz_t* tableStart = t.take();
    const mpz_t* tableFirstBound = t.takeConstant("16");
    mpz_t* tableFirstCondition = t.take();
    mpz_t* table = t.take(kTableTexts);  // x0, y0, x1, y1, ... x15, y15
    mpz_t* tableNext = t.take();
    const mpz_t* tableLaterBound = t.takeConstant("16");
    mpz_t* tableCondition = t.take();
    mpz_t* leftXCopy = t.take();
    mpz_t* leftYCopy = t.take();
    mpz_t* rightXCopy = t.take();
    mpz_t* rightYCopy = t.take();
    mpz_t* sumXCopy = t.take();
    mpz_t* sumYCopy = t.take();
    ZqField* f = ctx->fieldArith;

    copyIn(ctx, selector0Copy,
           {inSub(ctx, key::tableMux, key::muxSelect, 0), own(ctx, key::selector, 0)});

    // Selector 0 is already copied, so the loop starts at 1, and 1 < 4 holds without a comparison.
    constant(selectorFirstCondition, "1");
    constant(counter, "1");
    loopWhile(ctx, selectorFirstCondition,
              {counter, selectorNext, selectorBound, selectorCondition}, [&] {
                  copyIn(ctx, selectorCopy,
                         {inSub(ctx, key::tableMux, key::muxSelect, counterAt(counter)),
                          own(ctx, key::selector, counterAt(counter))});
              });

    // The table is parsed again in every pass: the 64,512 parses of a run are its fixed cost.
    constant(tableStart, "0");
    // The selector loop has moved the shared counter, so it must return to 0 here, or the first
    // entries would never reach the mux.
    f->copyn(counter, tableStart, 1);
    f->lt(tableFirstCondition, counter, tableFirstBound);
    loopWhile(ctx, tableFirstCondition, {counter, tableNext, tableLaterBound, tableCondition}, [&] {
        const Sig x = inSub(ctx, key::tableMux, key::muxChoices, 0, counterAt(counter));
        // For counter 5 the x is at 10 and the y, stored below, at 11.
        const int32_t xAt = 2 * index(ctx, counter);
        parseTable(table, ownTexts);
        store(ctx, x, &table[xAt]);
        const Sig y = inSub(ctx, key::tableMux, key::muxChoices, 1, counterAt(counter));
        store(ctx, y, &table[2 * index(ctx, counter) + 1]);
    });

    copyIn(ctx, leftXCopy, {inSub(ctx, key::pointAdder, key::leftX), own(ctx, key::in, 0)});
    copyIn(ctx, leftYCopy, {inSub(ctx, key::pointAdder, key::leftY), own(ctx, key::in, 1)});
    // The mux output is read only now, after its four selectors and all 32 coordinates are in.
    copyIn(ctx, rightXCopy,
           {inSub(ctx, key::pointAdder, key::rightX), inSub(ctx, key::tableMux, key::out, 0)});
    copyIn(ctx, rightYCopy,
           {inSub(ctx, key::pointAdder, key::rightY), inSub(ctx, key::tableMux, key::out, 1)});

    copyOut(ctx, sumXCopy, inSub(ctx, key::pointAdder, key::sumX), key::out, 0);
    copyOut(ctx, sumYCopy, inSub(ctx, key::pointAdder, key::sumY), key::out, 1);
}
