// Main, Pedersen and the two EscalarMul components: they compute no arithmetic of their own but
// move values, and the order of their stores decides when each sub-component runs.
#include "circuit/component_code.hpp"
#include "circuit/functions.hpp"
#include "circuit/keys.hpp"

using namespace component_code;

namespace {

// Bit i of splitter s, the source of a bit copied into the hasher.
Sig splitterBit(Tarvex_CalcWit* ctx, int32_t s, const ElementIndex& i) {
    // The splitter's component index is found under the running component first; the out signal is
    // then looked up under that index.
    return element(ctx, subElement(ctx, key::splitters, s), key::out, i);
}

// The body that both EscalarMul functions share: each acts on its own component's signals and
// windows, so the base point lives only in the windows' tables.
void escalarMul(Tarvex_CalcWit* ctx) {
    // Holds every temporary of this run and gives them back on any exit, including an exception
    // thrown by a store that runs a window.
    Temporaries t(ctx);
    mpz_t* logValue = t.take();
    mpz_t* firstSelectorCopy = t.take();
    mpz_t* firstCondition = t.take();
    mpz_t* firstCounter = t.take();
    const mpz_t* firstOffset = t.takeConstant("0");
    mpz_t* firstSource = t.take();
    mpz_t* firstCopy = t.take();
    mpz_t* firstNext = t.take();
    // Loop bounds are exclusive and are read again by loopWhile after each step, so a bound must
    // keep its value for as long as its loop runs.
    const mpz_t* firstBound = t.takeConstant("4");
    mpz_t* firstLaterCondition = t.take();
    mpz_t* windowCondition = t.take();
    mpz_t* window = t.take();
    mpz_t* bitStart = t.take();
    mpz_t* bit = t.take();
    const mpz_t* bitFirstBound = t.takeConstant("4");
    mpz_t* bitCondition = t.take();
    const mpz_t* testMultiplier = t.takeConstant("4");
    mpz_t* testProduct = t.take();
    mpz_t* testIndex = t.take();
    const mpz_t* bitCount = t.takeConstant("250");
    mpz_t* beyond = t.take();
    mpz_t* zero = t.take();
    mpz_t* selectorCopy = t.take();
    const mpz_t* sourceMultiplier = t.takeConstant("4");
    mpz_t* sourceProduct = t.take();
    mpz_t* sourceIndex = t.take();
    mpz_t* bitNext = t.take();
    const mpz_t* bitLaterBound = t.takeConstant("4");
    mpz_t* windowNext = t.take();
    // 63 windows of 4 bits hold 252 selector bits, two more than the scalar's 250.
    const mpz_t* windowBound = t.takeConstant("63");
    mpz_t* windowLaterCondition = t.take();
    mpz_t* startXCopy = t.take();
    mpz_t* startYCopy = t.take();
    mpz_t* chainStart = t.take();
    mpz_t* link = t.take();
    // 62 links join the 63 windows: link i connects window i to window i + 1.
    const mpz_t* chainFirstBound = t.takeConstant("62");
    mpz_t* chainCondition = t.take();
    const mpz_t* xStep = t.takeConstant("1");
    mpz_t* nextForX = t.take();
    mpz_t* xCopy = t.take();
    const mpz_t* yStep = t.takeConstant("1");
    mpz_t* nextForY = t.take();
    mpz_t* yCopy = t.take();
    mpz_t* linkNext = t.take();
    const mpz_t* chainLaterBound = t.takeConstant("62");
    mpz_t* outXCopy = t.take();
    mpz_t* outYCopy = t.take();
    ZqField* f = ctx->fieldArith;

    ctx->log(constant(logValue, "3"));

    // Window 0's selector bits all lie below 250.
    auto windowSelector = [&](const ElementIndex& w, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::windows, w), key::selector, k);
    };
    // Bit 0 is copied ahead of the loop, which therefore starts its counter at 1 and covers bits 1
    // to 3.
    copyIn(ctx, firstSelectorCopy, {windowSelector(0, 0), own(ctx, key::in, 0)});
    // The first pass needs no comparison, as 1 is known to be below 4. From then on loopWhile
    // computes the condition into firstLaterCondition.
    constant(firstCondition, "1");
    constant(firstCounter, "1");
    loopWhile(ctx, firstCondition, {firstCounter, firstNext, firstBound, firstLaterCondition}, [&] {
        f->add(firstSource, firstOffset, firstCounter);
        copyIn(ctx, firstCopy,
               {windowSelector(0, counterAt(firstCounter)),
                own(ctx, key::in, counterAt(firstSource))});
    });

    // Windows 1 to 62: bit 4w + k, or the constant 0 past the scalar's 250 bits.
    constant(windowCondition, "1");
    constant(window, "1");
    loopWhile(ctx, windowCondition, {window, windowNext, windowBound, windowLaterCondition}, [&] {
        // The counter has to be reset for each window: the temporaries outlive an iteration, and
        // bit still holds 4 from the window before.
        f->copyn(bit, constant(bitStart, "0"), 1);
        // bitCondition serves as both the first and the recomputed condition, so it must be
        // computed here before loopWhile tests it.
        f->lt(bitCondition, bit, bitFirstBound);
        loopWhile(ctx, bitCondition, {bit, bitNext, bitLaterBound, bitCondition}, [&] {
            f->mul(testProduct, window, testMultiplier);
            f->add(testIndex, testProduct, bit);
            // For window 62 the index runs through 248, 249, 250 and 251: the first two bits come
            // from the scalar and the last two are stored as 0.
            f->geq(beyond, testIndex, bitCount);
            // The destination is resolved once for both branches, so each selector gets exactly
            // one store whichever way the test goes.
            const Sig to = windowSelector(counterAt(window), counterAt(bit));
            if (f->isTrue(beyond)) {
                storeConstant(ctx, to, zero, "0");
            } else {
                // Gives the same index as testIndex, held in temporaries of its own. This branch
                // is reached only when it is below 250, so the read stays within the scalar's
                // bits.
                f->mul(sourceProduct, window, sourceMultiplier);
                f->add(sourceIndex, sourceProduct, bit);
                copyIn(ctx, selectorCopy, {to, own(ctx, key::in, counterAt(sourceIndex))});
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
    // The selectors of all windows are in place by now, so a window has its full input once its
    // point arrives. Keep x before y, because the y store is the one that starts the window.
    copyIn(ctx, startXCopy, {windowIn(0, 0), own(ctx, key::startPoint, 0)});
    copyIn(ctx, startYCopy, {windowIn(0, 1), own(ctx, key::startPoint, 1)});
    f->copyn(link, constant(chainStart, "0"), 1);
    f->lt(chainCondition, link, chainFirstBound);
    // Each pass reads the output of the window that the previous store ran. With link = 0, window
    // 0's out goes to window 1's in; the last pass, link = 61, feeds window 62 and so runs it.
    loopWhile(ctx, chainCondition, {link, linkNext, chainLaterBound, chainCondition}, [&] {
        f->add(nextForX, link, xStep);
        copyIn(ctx, xCopy, {windowIn(counterAt(nextForX), 0), windowOut(counterAt(link), 0)});
        f->add(nextForY, link, yStep);
        copyIn(ctx, yCopy, {windowIn(counterAt(nextForY), 1), windowOut(counterAt(link), 1)});
    });

    // The result is the last window's output, available only after the chain loop. own looks up
    // ctx->currentComponent again here, so that field must name this component once more after the
    // nested runs.
    copyOut(ctx, outXCopy, windowOut(62, 0), key::out, 0);
    copyOut(ctx, outYCopy, windowOut(62, 1), key::out, 1);
}

}  // namespace

// Sends two inputs through a splitter each, passes their 250 bits apiece to the hasher and copies
// the hasher's point to out. Every stage is started by the stores of the one before, so the blocks
// below cannot be reordered.
void Main_49e763aed00877a8(Tarvex_CalcWit* ctx) {
    Temporaries t(ctx);
    mpz_t* in0Copy = t.take();
    mpz_t* in1Copy = t.take();
    mpz_t* firstBitCopy0 = t.take();
    mpz_t* firstBitCopy1 = t.take();
    mpz_t* firstCondition = t.take();
    mpz_t* bit = t.take();
    mpz_t* bitCopy0 = t.take();
    const mpz_t* halfOffset = t.takeConstant("250");
    mpz_t* secondHalfIndex = t.take();
    mpz_t* bitCopy1 = t.take();
    mpz_t* bitNext = t.take();
    const mpz_t* bitBound = t.takeConstant("250");
    mpz_t* bitCondition = t.take();
    mpz_t* outXCopy = t.take();
    mpz_t* outYCopy = t.take();
    ZqField* f = ctx->fieldArith;

    // Each store completes a splitter, which checks its bits and their sum at once.
    copyIn(ctx, in0Copy,
           {scalar(ctx, subElement(ctx, key::splitters, 0), key::in), own(ctx, key::in, 0)});
    copyIn(ctx, in1Copy,
           {scalar(ctx, subElement(ctx, key::splitters, 1), key::in), own(ctx, key::in, 1)});

    // Bits go in interleaved: i of in[0], then i of in[1]; the 500th store runs the hasher.
    copyIn(ctx, firstBitCopy0, {inSub(ctx, key::hasher, key::in, 0), splitterBit(ctx, 0, 0)});
    copyIn(ctx, firstBitCopy1, {inSub(ctx, key::hasher, key::in, 250), splitterBit(ctx, 1, 0)});
    constant(firstCondition, "1");
    constant(bit, "1");
    loopWhile(ctx, firstCondition, {bit, bitNext, bitBound, bitCondition}, [&] {
        copyIn(ctx, bitCopy0,
               {inSub(ctx, key::hasher, key::in, counterAt(bit)),
                splitterBit(ctx, 0, counterAt(bit))});
        // The second input's bits fill the upper half of the hasher's input: bit 1 goes to in[251]
        // and bit 249 to in[499].
        f->add(secondHalfIndex, halfOffset, bit);
        copyIn(ctx, bitCopy1,
               {inSub(ctx, key::hasher, key::in, counterAt(secondHalfIndex)),
                splitterBit(ctx, 1, counterAt(bit))});
    });

    // These reads must follow the loop, since its last store is what produces the hasher's
    // outputs.
    copyOut(ctx, outXCopy, inSub(ctx, key::hasher, key::out, 0), key::out, 0);
    copyOut(ctx, outYCopy, inSub(ctx, key::hasher, key::out, 1), key::out, 1);
}

// Splits its 500 input bits into two segments of 250 and chains them: each segment's EscalarMul
// takes a start point and its result becomes the start point of the next. The last result is the
// output.
void Pedersen_e89189a40b66818b(Tarvex_CalcWit* ctx) {
    Temporaries t(ctx);
    mpz_t* firstBitCopy = t.take();
    mpz_t* firstCondition = t.take();
    mpz_t* bit = t.take();
    const mpz_t* firstOffset = t.takeConstant("0");
    mpz_t* firstSource = t.take();
    mpz_t* bitCopy = t.take();
    mpz_t* bitNext = t.take();
    const mpz_t* firstBound = t.takeConstant("250");
    mpz_t* firstLaterCondition = t.take();
    mpz_t* startX = t.take();
    mpz_t* startY = t.take();
    mpz_t* segmentCondition = t.take();
    mpz_t* segment = t.take();
    mpz_t* segmentBits = t.take();
    mpz_t* segmentBitsText = t.take();
    mpz_t* innerStart = t.take();
    mpz_t* innerBit = t.take();
    mpz_t* innerCondition = t.take();
    const mpz_t* bitsPerSegment = t.takeConstant("250");
    mpz_t* segmentOffset = t.take();
    mpz_t* innerSource = t.take();
    mpz_t* innerCopy = t.take();
    mpz_t* innerNext = t.take();
    const mpz_t* previousStepX = t.takeConstant("1");
    mpz_t* previousX = t.take();
    mpz_t* startXCopy = t.take();
    const mpz_t* previousStepY = t.takeConstant("1");
    mpz_t* previousY = t.take();
    mpz_t* startYCopy = t.take();
    mpz_t* segmentNext = t.take();
    const mpz_t* segmentBound = t.takeConstant("2");
    mpz_t* segmentLaterCondition = t.take();
    mpz_t* outXCopy = t.take();
    mpz_t* outYCopy = t.take();
    ZqField* f = ctx->fieldArith;

    // The segment is looked up before the named signal, and name selects among in, startPoint and
    // out, so one helper serves both ends of a copy.
    auto segmentSignal = [&](const ElementIndex& j, uint64_t name, const ElementIndex& k) {
        return element(ctx, subElement(ctx, key::segmentMuls, j), name, k);
    };

    // Segment 0 starts from the neutral point; the store of its y runs the first EscalarMul.
    copyIn(ctx, firstBitCopy, {segmentSignal(0, key::in, 0), own(ctx, key::in, 0)});
    constant(firstCondition, "1");
    constant(bit, "1");
    loopWhile(ctx, firstCondition, {bit, bitNext, firstBound, firstLaterCondition}, [&] {
        f->add(firstSource, firstOffset, bit);
        copyIn(
            ctx, bitCopy,
            {segmentSignal(0, key::in, counterAt(bit)), own(ctx, key::in, counterAt(firstSource))});
    });
    // The start point (0, 1) goes in after all 250 bits, with y last, so that the run it triggers
    // sees a complete input.
    storeConstant(ctx, segmentSignal(0, key::startPoint, 0), startX, "0");
    storeConstant(ctx, segmentSignal(0, key::startPoint, 1), startY, "1");

    // Segment 1 starts from segment 0's result.
    constant(segmentCondition, "1");
    constant(segment, "1");
    constant(segmentBits, "250");
    // With a start of 1 and an exclusive bound of 2, the body runs once, for segment 1.
    loopWhile(
        ctx, segmentCondition, {segment, segmentNext, segmentBound, segmentLaterCondition}, [&] {
            // segmentBits is the bound of the inner loop, so it must be set before the comparison
            // below and left alone until that loop ends.
            f->copyn(segmentBits, constant(segmentBitsText, "250"), 1);
            f->copyn(innerBit, constant(innerStart, "0"), 1);
            f->lt(innerCondition, innerBit, segmentBits);
            loopWhile(ctx, innerCondition, {innerBit, innerNext, segmentBits, innerCondition}, [&] {
                // For segment 1 the offset is 250, so inner bits 0 to 249 read in[250] to in[499].
                f->mul(segmentOffset, bitsPerSegment, segment);
                f->add(innerSource, segmentOffset, innerBit);
                copyIn(ctx, innerCopy,
                       {segmentSignal(counterAt(segment), key::in, counterAt(innerBit)),
                        own(ctx, key::in, counterAt(innerSource))});
            });
            // The previous segment's index is 1 - 1 = 0. Its out can be read because storing its
            // start point has already run it.
            f->sub(previousX, segment, previousStepX);
            copyIn(ctx, startXCopy,
                   {segmentSignal(counterAt(segment), key::startPoint, 0),
                    segmentSignal(counterAt(previousX), key::out, 0)});
            f->sub(previousY, segment, previousStepY);
            // This is the last input of the segment: the store runs it, so the bits and x have to
            // be in place first.
            copyIn(ctx, startYCopy,
                   {segmentSignal(counterAt(segment), key::startPoint, 1),
                    segmentSignal(counterAt(previousY), key::out, 1)});
        });

    // Segment 1 already includes segment 0's result through its start point, so its output alone
    // is the final point.
    copyOut(ctx, outXCopy, segmentSignal(1, key::out, 0), key::out, 0);
    copyOut(ctx, outYCopy, segmentSignal(1, key::out, 1), key::out, 1);
}

// The body finds its windows through the running component, so this function and the next can
// share it and still reach different windows.
void EscalarMul_f29b0428f5d364a5(Tarvex_CalcWit* ctx) {
    escalarMul(ctx);
}

void EscalarMul_013c1dd4c0cce6a8(Tarvex_CalcWit* ctx) {
    escalarMul(ctx);
}
