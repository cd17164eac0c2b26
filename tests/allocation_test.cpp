// Runs in which one operator new fails: the failure must come out as an exception that the
// program can report, never as an abort, a wrong value or a damaged file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "c/main.hpp"
#include "tests/support/files.hpp"

namespace {

// The allocations that succeed before one fails; negative when none is to fail.
long allocationsLeft = -1;

}  // namespace

// Out of line, or the compiler takes the malloc and free inside for a mismatch with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    const bool fails = allocationsLeft >= 0 && allocationsLeft-- == 0;
    void* block = fails ? nullptr : std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

using namespace support;

// Runs `step` on a fresh context with its first allocation failing, then its second, and so on
// until it needs no more than it gets; returns how many runs failed.
template <class Step, class Check>
long failEachAllocation(Step step, Check checkAfterFailure) {
    for (long failing = 0;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        Tarvex_CalcWit ctx(&_circuit);
        allocationsLeft = failing;
        try {
            step(&ctx);
        } catch (const std::bad_alloc&) {
            checkAfterFailure();
            continue;
        }
        const bool noneFailed = allocationsLeft >= 0;
        allocationsLeft = -1;
        EXPECT_TRUE(noneFailed) << "the failure was swallowed";
        return failing;
    }
}

// The input is binary because the JSON library allocates in a destructor of its own.
TEST(FailedAllocation, EndsTheRunWithAnExceptionAndKeepsTheOutputFile) {
    const ScratchDir scratch;
    const std::string output = (scratch.path() / "out.json").string();
    writeFile(output, "an earlier witness");
    const long failures = failEachAllocation(
        [&](Tarvex_CalcWit* ctx) {
            loadBin(ctx, SOURCE_DIR "/examples/input.bin");
            writeOutJson(ctx, output);
        },
        [&] { EXPECT_EQ(readFile(output), "an earlier witness"); });
    EXPECT_GT(failures, 0);
}

// A stream keeps a failure to itself, and the digits it has so far are another number.
TEST(FailedAllocation, NeverCutsARoundedNumberShort) {
    const nlohmann::json number = 1e21;
    EXPECT_GT(failEachAllocation([&](Tarvex_CalcWit* ctx) { itFunc(ctx, 1, number); }, [] {}), 0);
}

}  // namespace
