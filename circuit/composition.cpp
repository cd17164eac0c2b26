// Main, Pedersen and the two EscalarMul components: they compute no arithmetic of their own but
// move values, and the order of their stores decides when each sub-component runs.
#include "circuit/component_code.hpp"
#include "circuit/functions.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

// Bit i of splitter s, the source of a bit copied into the hasher.
Sig splitterBit(Tarvex_CalcWit* ctx, int32_t s, const ElementIndex& i) {
    return element(ctx, subElement(ctx, key::splitters, s), key::out, i);
}

// The body that both EscalarMul functions share: each acts on its own component's signals and
// windows, so the base point lives only in the windows' tables.
void escalarMul(Tarvex_CalcWit* ctx) {
    enum Temp {
        logValue,
        firstSelectorCopy,
        firstCondition,
        firstCounter,
        firstOffset,
        firstSource,
        firstCopy,
        firstNext,
        firstBound,
        firstLaterCondition,
        windowCondition,
        window,
        bitStart,
        bit,
        bitFirstBound,
        bitCondition,
        testMultiplier,
        testProduct,
        testIndex,
        bitCount,
        beyond,
        zero,
        selectorCopy,
        sourceMultiplier,
        sourceProduct,
        sourceIndex,
        bitNext,
        bitLaterBound,
        windowNext,
        windowBound,
        windowLaterCondition,
        startXCopy,
        startYCopy,
        chainStart,
        link,
        chainFirstBound,
        chainCondition,
        xStep,
        nextForX,
        xCopy,
        yStep,
        nextForY,
        yCopy,
        linkNext,
        chainLaterBound,
        outXCopy,
        outYCopy,
        kTemps
    };
    Temporaries<kTemps> t(ctx);
    constant(t[firstOffset], "0");
    constant(t[firstBound], "4");
    constant(t[bitFirstBound], "4");
    constant(t[testMultiplier], "4");
    constant(t[bitCount], "250");
    constant(t[sourceMultiplier], "4");
    constant(t[bitLaterBound], "4");
    constant(t[windowBound], "63");
    constant(t[chainFirstBound], "62");
    constant(t[xStep], "1");
    constant(t[yStep], "1");
    constant(t[chainLaterBound], "62");
    ZqField* f = ctx->fieldArith;

    ctx->log(constant(t[logValue], "3"));

    // Window 0's selector bits all lie below 250.
    auto windowSelector = [&](const ElementIndex& w, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::windows, w), key::selector, k);
    };
    copyIn(ctx, t[firstSelectorCopy], {windowSelector(0, 0), own(ctx, key::in, 0)});
    constant(t[firstCondition], "1");
    constant(t[firstCounter], "1");
    loopWhile(ctx, t[firstCondition],
              {t[firstCounter], t[firstNext], t[firstBound], t[firstLaterCondition]}, [&] {
                  f->add(t[firstSource], t[firstOffset], t[firstCounter]);
                  copyIn(ctx, t[firstCopy],
                         {windowSelector(0, counterAt(t[firstCounter])),
                          own(ctx, key::in, counterAt(t[firstSource]))});
              });

    // Windows 1 to 62: bit 4w + k, or the constant 0 past the scalar's 250 bits.
    constant(t[windowCondition], "1");
    constant(t[window], "1");
    loopWhile(ctx, t[windowCondition],
              {t[window], t[windowNext], t[windowBound], t[windowLaterCondition]}, [&] {
                  f->copyn(t[bit], constant(t[bitStart], "0"), 1);
                  f->lt(t[bitCondition], t[bit], t[bitFirstBound]);
                  loopWhile(ctx, t[bitCondition],
                            {t[bit], t[bitNext], t[bitLaterBound], t[bitCondition]}, [&] {
                                f->mul(t[testProduct], t[window], t[testMultiplier]);
                                f->add(t[testIndex], t[testProduct], t[bit]);
                                f->geq(t[beyond], t[testIndex], t[bitCount]);
                                const Sig to =
                                    windowSelector(counterAt(t[window]), counterAt(t[bit]));
                                if (f->isTrue(t[beyond])) {
                                    storeConstant(ctx, to, t[zero], "0");
                                } else {
                                    f->mul(t[sourceProduct], t[window], t[sourceMultiplier]);
                                    f->add(t[sourceIndex], t[sourceProduct], t[bit]);
                                    copyIn(ctx, t[selectorCopy],
                                           {to, own(ctx, key::in, counterAt(t[sourceIndex]))});
                                }
                            });
              });

    // The incoming points: the store of each window's in[1] runs that window.
    auto windowIn = [&](const ElementIndex& w, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::windows, w), key::in, k);
    };
    auto windowOut = [&](const ElementIndex& w, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::windows, w), key::out, k);
    };
    copyIn(ctx, t[startXCopy], {windowIn(0, 0), own(ctx, key::startPoint, 0)});
    copyIn(ctx, t[startYCopy], {windowIn(0, 1), own(ctx, key::startPoint, 1)});
    f->copyn(t[link], constant(t[chainStart], "0"), 1);
    f->lt(t[chainCondition], t[link], t[chainFirstBound]);
    loopWhile(ctx, t[chainCondition], {t[link], t[linkNext], t[chainLaterBound], t[chainCondition]},
              [&] {
                  f->add(t[nextForX], t[link], t[xStep]);
                  copyIn(ctx, t[xCopy],
                         {windowIn(counterAt(t[nextForX]), 0), windowOut(counterAt(t[link]), 0)});
                  f->add(t[nextForY], t[link], t[yStep]);
                  copyIn(ctx, t[yCopy],
                         {windowIn(counterAt(t[nextForY]), 1), windowOut(counterAt(t[link]), 1)});
              });

    copyOut(ctx, t[outXCopy], windowOut(62, 0), key::out, 0);
    copyOut(ctx, t[outYCopy], windowOut(62, 1), key::out, 1);
}

}  // namespace

void Main_49e763aed00877a8(Tarvex_CalcWit* ctx) {
    enum Temp {
        in0Copy,
        in1Copy,
        firstBitCopy0,
        firstBitCopy1,
        firstCondition,
        bit,
        bitCopy0,
        halfOffset,
        secondHalfIndex,
        bitCopy1,
        bitNext,
        bitBound,
        bitCondition,
        outXCopy,
        outYCopy,
        kTemps
    };
    Temporaries<kTemps> t(ctx);
    constant(t[halfOffset], "250");
    constant(t[bitBound], "250");
    ZqField* f = ctx->fieldArith;

    // Each store completes a splitter, which checks its bits and their sum at once.
    copyIn(ctx, t[in0Copy],
           {scalar(ctx, subElement(ctx, key::splitters, 0), key::in), own(ctx, key::in, 0)});
    copyIn(ctx, t[in1Copy],
           {scalar(ctx, subElement(ctx, key::splitters, 1), key::in), own(ctx, key::in, 1)});

    // Bits go in interleaved: i of in[0], then i of in[1]; the 500th store runs the hasher.
    copyIn(ctx, t[firstBitCopy0], {inSub(ctx, key::hasher, key::in, 0), splitterBit(ctx, 0, 0)});
    copyIn(ctx, t[firstBitCopy1], {inSub(ctx, key::hasher, key::in, 250), splitterBit(ctx, 1, 0)});
    constant(t[firstCondition], "1");
    constant(t[bit], "1");
    loopWhile(ctx, t[firstCondition], {t[bit], t[bitNext], t[bitBound], t[bitCondition]}, [&] {
        copyIn(ctx, t[bitCopy0],
               {inSub(ctx, key::hasher, key::in, counterAt(t[bit])),
                splitterBit(ctx, 0, counterAt(t[bit]))});
        f->add(t[secondHalfIndex], t[halfOffset], t[bit]);
        copyIn(ctx, t[bitCopy1],
               {inSub(ctx, key::hasher, key::in, counterAt(t[secondHalfIndex])),
                splitterBit(ctx, 1, counterAt(t[bit]))});
    });

    copyOut(ctx, t[outXCopy], inSub(ctx, key::hasher, key::out, 0), key::out, 0);
    copyOut(ctx, t[outYCopy], inSub(ctx, key::hasher, key::out, 1), key::out, 1);
}

void Pedersen_e89189a40b66818b(Tarvex_CalcWit* ctx) {
    enum Temp {
        firstBitCopy,
        firstCondition,
        bit,
        firstOffset,
        firstSource,
        bitCopy,
        bitNext,
        firstBound,
        firstLaterCondition,
        startX,
        startY,
        segmentCondition,
        segment,
        segmentBits,
        segmentBitsText,
        innerStart,
        innerBit,
        innerCondition,
        bitsPerSegment,
        segmentOffset,
        innerSource,
        innerCopy,
        innerNext,
        previousStepX,
        previousX,
        startXCopy,
        previousStepY,
        previousY,
        startYCopy,
        segmentNext,
        segmentBound,
        segmentLaterCondition,
        outXCopy,
        outYCopy,
        kTemps
    };
    Temporaries<kTemps> t(ctx);
    constant(t[firstOffset], "0");
    constant(t[firstBound], "250");
    constant(t[bitsPerSegment], "250");
    constant(t[previousStepX], "1");
    constant(t[previousStepY], "1");
    constant(t[segmentBound], "2");
    ZqField* f = ctx->fieldArith;

    auto segmentSignal = [&](const ElementIndex& j, uint64_t name, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::segmentMuls, j), name, k);
    };

    // Segment 0 starts from the neutral point; the store of its y runs the first EscalarMul.
    copyIn(ctx, t[firstBitCopy], {segmentSignal(0, key::in, 0), own(ctx, key::in, 0)});
    constant(t[firstCondition], "1");
    constant(t[bit], "1");
    loopWhile(ctx, t[firstCondition], {t[bit], t[bitNext], t[firstBound], t[firstLaterCondition]},
              [&] {
                  f->add(t[firstSource], t[firstOffset], t[bit]);
                  copyIn(ctx, t[bitCopy],
                         {segmentSignal(0, key::in, counterAt(t[bit])),
                          own(ctx, key::in, counterAt(t[firstSource]))});
              });
    storeConstant(ctx, segmentSignal(0, key::startPoint, 0), t[startX], "0");
    storeConstant(ctx, segmentSignal(0, key::startPoint, 1), t[startY], "1");

    // Segment 1 starts from segment 0's result.
    constant(t[segmentCondition], "1");
    constant(t[segment], "1");
    constant(t[segmentBits], "250");
    loopWhile(ctx, t[segmentCondition],
              {t[segment], t[segmentNext], t[segmentBound], t[segmentLaterCondition]}, [&] {
                  f->copyn(t[segmentBits], constant(t[segmentBitsText], "250"), 1);
                  f->copyn(t[innerBit], constant(t[innerStart], "0"), 1);
                  f->lt(t[innerCondition], t[innerBit], t[segmentBits]);
                  loopWhile(ctx, t[innerCondition],
                            {t[innerBit], t[innerNext], t[segmentBits], t[innerCondition]}, [&] {
                                f->mul(t[segmentOffset], t[bitsPerSegment], t[segment]);
                                f->add(t[innerSource], t[segmentOffset], t[innerBit]);
                                copyIn(ctx, t[innerCopy],
                                       {segmentSignal(counterAt(t[segment]), key::in,
                                                      counterAt(t[innerBit])),
                                        own(ctx, key::in, counterAt(t[innerSource]))});
                            });
                  f->sub(t[previousX], t[segment], t[previousStepX]);
                  copyIn(ctx, t[startXCopy],
                         {segmentSignal(counterAt(t[segment]), key::startPoint, 0),
                          segmentSignal(counterAt(t[previousX]), key::out, 0)});
                  f->sub(t[previousY], t[segment], t[previousStepY]);
                  copyIn(ctx, t[startYCopy],
                         {segmentSignal(counterAt(t[segment]), key::startPoint, 1),
                          segmentSignal(counterAt(t[previousY]), key::out, 1)});
              });

    copyOut(ctx, t[outXCopy], segmentSignal(1, key::out, 0), key::out, 0);
    copyOut(ctx, t[outYCopy], segmentSignal(1, key::out, 1), key::out, 1);
}

void EscalarMul_f29b0428f5d364a5(Tarvex_CalcWit* ctx) {
    escalarMul(ctx);
}

void EscalarMul_013c1dd4c0cce6a8(Tarvex_CalcWit* ctx) {
    escalarMul(ctx);
}
