// The name keys, the lookup rule and the calculation context, on a small description written
// for these tests: an outer component whose last input runs it, and an inner one it feeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "c/utils.hpp"
#include "tests/support/circuit_run.hpp"

using namespace support;

namespace {

TEST(Fnv1a, Vectors) {
    struct Case {
        std::string name;
        uint64_t key;
    };
    const std::vector<Case> cases = {
        {"", 0xcbf29ce484222325ULL},
        {"in", 0x08b73807b55c4bbeULL},
        {"out", 0x19f79b1921bbcfffULL},
        {"x", 0xaf63f54c86021707ULL},
        {"In", 0x09243807b5b91d9eULL},
        // Bytes from 0x80 up are sign-extended before they are mixed in.
        {"\xc3\xa9", 0x080d7307b4cc3001ULL},
    };
    for (const auto& [name, key] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fnv1a(name), key);
    }
}

TEST(IntToHex, AlwaysEighteenCharacters) {
    struct Case {
        uint64_t value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0x0000000000000000"},
        {0x08b73807b55c4bbeULL, "0x08b73807b55c4bbe"},
        {~0ULL, "0xffffffffffffffff"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(int_to_hex(value), text);
    }
}

// Keys chosen for where they land: kA and kB share home slot 5, kC and kD home slot 255 (kD
// wraps to slot 0), kE has home slot 0, taken by kD, and stands in slot 1.
constexpr uint64_t kA = 0x1111111111111105ULL;
constexpr uint64_t kB = 0x2222222222222205ULL;
constexpr uint64_t kC = 0x33333333333333ffULL;
constexpr uint64_t kD = 0x44444444444444ffULL;
constexpr uint64_t kE = 0x5555555555555500ULL;
constexpr uint64_t kInner = kB;                     // the outer component's sub-component
constexpr uint64_t kValue = 0x6666666666666600ULL;  // inner template: home and slot 0
constexpr uint64_t kAbsent = 0x77777777777777ffULL;

const int32_t sizes_0[] = {1, 0};
const int32_t sizes_2[] = {2, 1, 0};

// Signals: 0 the constant; outer (component 0): kA[2] inputs 1-2, kC output 3, kD 4, kE 5;
// inner (component 1): kValue input 6, kA output 7.
const Tarvex_Entry outerEntries[] = {
    {1, sizes_2, signalEntry},     // kA
    {1, sizes_0, componentEntry},  // kInner
    {3, sizes_0, signalEntry},     // kC
    {4, sizes_0, signalEntry},     // kD
    {5, sizes_0, signalEntry},     // kE
};
const Tarvex_Entry innerEntries[] = {
    {6, sizes_0, signalEntry},  // kValue
    {7, sizes_0, signalEntry},  // kA
};

struct Tables {
    Tarvex_HashSlot outer[kHashSlots] = {};
    Tarvex_HashSlot inner[kHashSlots] = {};
    Tables() {
        outer[5] = {kA, 0};
        outer[6] = {kB, 1};
        outer[255] = {kC, 2};
        outer[0] = {kD, 3};
        outer[1] = {kE, 4};
        inner[0] = {kValue, 0};
        inner[5] = {kA, 1};
    }
};
const Tables tables;

// What the fixture's component functions saw.
struct Events {
    std::vector<std::string> log;
    int32_t currentAfterNestedRun = -1;
} events;

void innerRun(Tarvex_CalcWit* ctx) {
    events.log.push_back("inner runs as " + std::to_string(ctx->currentComponent));
    mpz_t* t = ctx->allocBigInts(1);
    ctx->getSignal(1, ctx->getSignalOffset(1, kValue), t);
    mpz_mul_ui(*t, *t, 2);
    ctx->setSignal(1, ctx->getSignalOffset(1, kA), t);
    ctx->freeBigInts(t, 1);
}

// out := 2·(in[0] + in[1]) through the inner component.
void outerRun(Tarvex_CalcWit* ctx) {
    events.log.push_back("outer runs as " + std::to_string(ctx->currentComponent));
    mpz_t* t = ctx->allocBigInts(2);
    const int32_t in = ctx->getSignalOffset(0, kA);
    ctx->getSignal(0, in, &t[0]);
    ctx->getSignal(0, in + ctx->getSignalSizes(0, kA)[1], &t[1]);
    mpz_add(t[0], t[0], t[1]);
    const int32_t inner = ctx->getSubComponentOffset(ctx->currentComponent, kInner);
    ctx->setSignal(inner, ctx->getSignalOffset(inner, kValue), &t[0]);
    events.currentAfterNestedRun = ctx->currentComponent;
    ctx->getSignal(inner, ctx->getSignalOffset(inner, kA), &t[1]);
    ctx->setSignal(0, ctx->getSignalOffset(0, kC), &t[1]);
    ctx->freeBigInts(t, 2);
}

const Tarvex_Component components[] = {
    {tables.outer, outerEntries, outerRun, 2},
    {tables.inner, innerEntries, innerRun, 1},
};
const uint32_t mapIsInput[] = {(1u << 1) | (1u << 2) | (1u << 6)};
const int32_t wit2sig[] = {0, 3, 1, 2, 7};
const Tarvex_Circuit fixture = {8, 2, 2, 1, 5, wit2sig, components, mapIsInput, kPrime.c_str()};

class ContextTest : public ::testing::Test, protected CircuitRun {
protected:
    ContextTest() : CircuitRun(&fixture) { events = Events(); }

    std::string lookupError(uint64_t key, bool asComponent) {
        try {
            if (asComponent) {
                ctx.getSubComponentOffset(0, key);
            } else {
                ctx.getSignalOffset(0, key);
            }
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(ContextTest, LookupFollowsTheProbeRule) {
    struct Case {
        const char* what;
        uint64_t key;
        Tarvex_EntryType type;
        int32_t offset;
    };
    const std::vector<Case> cases = {
        {"key in its home slot", kA, signalEntry, 1},
        {"key at home in slot 255", kC, signalEntry, 3},
        {"key moved on by a collision", kB, componentEntry, 1},
        {"probe wrapping past slot 255", kD, signalEntry, 4},
        {"key passing a real entry in slot 0", kE, signalEntry, 5},
    };
    for (const auto& [what, key, type, offset] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(
            type == signalEntry ? ctx.getSignalOffset(0, key) : ctx.getSubComponentOffset(0, key),
            offset);
    }
    EXPECT_EQ(ctx.getSignalOffset(1, kValue), 6);  // a real entry in slot 0, found at home
    EXPECT_EQ(ctx.getSignalOffset(1, kA), 7);      // the same key, another template's entry
    EXPECT_EQ(ctx.getSignalSizes(0, kA), sizes_2);
    EXPECT_EQ(ctx.getSubComponentSizes(0, kInner), sizes_0);
}

TEST_F(ContextTest, LookupFailures) {
    // kAbsent starts at slot 255, passes kC, wraps past kD and kE and stops at empty slot 2.
    EXPECT_EQ(lookupError(kAbsent, false), "hash not found: 0x77777777777777ff");
    EXPECT_EQ(lookupError(0x08b73807b55c4bbeULL, true), "hash not found: 0x08b73807b55c4bbe");
    EXPECT_EQ(lookupError(0, false), "hash not found: 0x0000000000000000");
    EXPECT_EQ(lookupError(kA, true), "invalid type");
    EXPECT_EQ(lookupError(kInner, false), "invalid type");
    EXPECT_THROW(ctx.getSignalSizes(0, kInner), std::runtime_error);
    EXPECT_THROW(ctx.getSubComponentSizes(0, kAbsent), std::runtime_error);
}

TEST_F(ContextTest, FreshContext) {
    EXPECT_EQ(load(0), 1);
    EXPECT_EQ(ctx.currentComponent, 0);
    EXPECT_EQ(ctx.pendingInputs[0], 2);
    EXPECT_EQ(ctx.pendingInputs[1], 1);
    EXPECT_EQ(ctx.fieldArith->primeBits, 254u);
    // Unstored witness signals read as 0 without stopping; signal 0 as 1.
    const std::vector<long> expected = {1, 0, 0, 0, 0};
    for (int32_t w = 0; w < fixture.witnessCount; ++w) {
        EXPECT_EQ(witness(w), expected[w]) << "position " << w;
    }
}

TEST_F(ContextTest, LastInputRunsTheComponentInsideItsStore) {
    store(0, 1, 20);
    EXPECT_EQ(ctx.pendingInputs[0], 1);
    EXPECT_TRUE(events.log.empty());
    store(0, 2, 22);
    EXPECT_EQ(ctx.pendingInputs[0], 0);
    EXPECT_EQ(ctx.pendingInputs[1], 0);
    const std::vector<std::string> expected = {"outer runs as 0", "inner runs as 1"};
    EXPECT_EQ(events.log, expected);
    EXPECT_EQ(events.currentAfterNestedRun, 0);  // restored for the caller's further lookups
    EXPECT_EQ(ctx.currentComponent, 0);
    EXPECT_EQ(load(3), 84);  // out = 2·(20 + 22), stored before setSignal returned
    EXPECT_EQ(witness(4), 84);
}

TEST_F(ContextTest, StoreOfANonInputCountsNothing) {
    store(1, 4, 9);  // signal 4 is no input, whatever component it is given with
    store(0, 5, 9);
    EXPECT_EQ(ctx.pendingInputs[0], 2);
    EXPECT_EQ(ctx.pendingInputs[1], 1);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(load(4), 9);
}

TEST_F(ContextTest, ValuesAreKeptUnreduced) {
    mpz_class value = -kP;
    store(0, 4, value);
    value = 0;  // the context keeps a copy
    EXPECT_EQ(load(4), -kP);
}

TEST_F(ContextTest, StoreTraceFollowsStores) {
    store(0, 1, 1);
    store(0, 2, 2);
    const std::vector<int32_t> expected = {1, 2, 6, 7, 3};
    EXPECT_EQ(trace, expected);
}

using ContextDeathTest = ContextTest;

TEST_F(ContextDeathTest, SignalRulesStopTheRun) {
    EXPECT_EXIT(load(5), ::testing::ExitedWithCode(kSignalRuleStatus),
                "^Accessing a not assigned signal: 5\n$");
    EXPECT_EXIT(store(0, 0, 1), ::testing::ExitedWithCode(kSignalRuleStatus),
                "^Signal assigned twice: 0\n$");
    store(0, 4, 7);
    EXPECT_EXIT(store(0, 4, 7), ::testing::ExitedWithCode(kSignalRuleStatus),
                "^Signal assigned twice: 4\n$");
}

TEST_F(ContextTest, CheckConstraintComparesIntegers) {
    struct Case {
        std::string a;
        std::string b;
        const char* label;
        std::string message;  // empty when the check passes
    };
    const std::vector<Case> cases = {
        {"7", "7", "here:1:1", ""},
        {kPrime, "0", "circuits/bitify:35:4",
         "Constraint doesn't match, circuits/bitify:35:4. " + kPrime + " != 0"},
        {"5", "-5", "x:2:3", "Constraint doesn't match, x:2:3. 5 != -5"},
    };
    for (const auto& [a, b, label, message] : cases) {
        SCOPED_TRACE(label);
        std::string raised;
        try {
            ctx.checkConstraint(raw(mpz_class(a)), raw(mpz_class(b)), label);
        } catch (const std::runtime_error& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, message);
    }
}

TEST_F(ContextTest, LogPrintsDecimalLines) {
    ::testing::internal::CaptureStdout();
    ctx.log(raw(mpz_class(3)));
    ctx.log(raw(mpz_class(-5)));
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Log: 3\nLog: -5\n");
}

TEST_F(ContextTest, BigIntGroups) {
    // Each count twice: the second group of a pooled count is the first one again.
    for (int32_t n : {0, 0, 1, 1, 32, 32, 33, 33}) {
        SCOPED_TRACE(n);
        mpz_t* group = ctx.allocBigInts(n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(mpz_sgn(group[i]), 0);
            EXPECT_GE(group[i]->_mp_alloc * GMP_NUMB_BITS, 256);
            mpz_set(group[i], kP.get_mpz_t());
        }
        ctx.freeBigInts(group, n);
    }
}

#ifdef __SANITIZE_ADDRESS__
TEST_F(ContextDeathTest, UseOfAGivenBackGroupIsReported) {
    mpz_t* group = ctx.allocBigInts(2);
    ctx.freeBigInts(group, 2);
    EXPECT_DEATH(std::exit(ctx.fieldArith->isTrue(&group[1])),
                 "AddressSanitizer: use-after-poison");
    // A read and a write inside GMP, which is not instrumented.
    EXPECT_DEATH(ctx.setSignal(0, 4, &group[1]), "AddressSanitizer");
    EXPECT_DEATH(ctx.getSignal(0, 0, &group[0]), "AddressSanitizer");
}
#endif

}  // namespace
