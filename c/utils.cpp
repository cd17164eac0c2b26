#include "c/utils.hpp"

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

uint64_t fnv1a(std::string name) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : name) {
        // The keys in the tables were made with signed chars, so bytes >= 0x80 extend their sign.
        hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string int_to_hex(uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::setfill('0') << std::setw(16) << std::hex << value;
    return text.str();
}

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_SANITIZED 1
#endif
#endif

#ifndef TARVEX_SANITIZED
namespace {

// Blocks of up to kLargestSmall bytes in classes of 16; larger ones go to malloc.
constexpr size_t kClassBytes = 16;
constexpr size_t kLargestSmall = 128;
constexpr size_t kClasses = kLargestSmall / kClassBytes;
constexpr size_t kSlabBytes = size_t{1} << 20;

struct SmallBlocks {
    std::vector<char*> slabs;
    char* next = nullptr;  // bump pointer in the newest slab
    char* end = nullptr;
    void* freeLists[kClasses] = {};

    static size_t classOf(size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

    bool owns(const void* p) const {
        const char* c = static_cast<const char*>(p);
        for (char* slab : slabs) {
            if (c >= slab && c < slab + kSlabBytes) return true;
        }
        return false;
    }

    void* take(size_t bytes) {
        if (bytes == 0 || bytes > kLargestSmall) return nullptr;
        const size_t k = classOf(bytes);
        if (freeLists[k] != nullptr) {
            void* block = freeLists[k];
            freeLists[k] = *static_cast<void**>(block);
            return block;
        }
        const size_t size = (k + 1) * kClassBytes;
        if (next == nullptr || static_cast<size_t>(end - next) < size) {
            char* slab = static_cast<char*>(std::malloc(kSlabBytes));
            if (slab == nullptr) return nullptr;
            slabs.push_back(slab);
            next = slab;
            end = slab + kSlabBytes;
        }
        void* block = next;
        next += size;
        return block;
    }

    void give(void* block, size_t bytes) {
        const size_t k = classOf(bytes);
        *static_cast<void**>(block) = freeLists[k];
        freeLists[k] = block;
    }
};

SmallBlocks* smallBlocks = nullptr;

// GMP is C: like its own allocator, a failure here ends the process rather than unwinding.
[[noreturn]] void outOfMemory() {
    std::fputs("GNU MP: Cannot allocate memory\n", stderr);
    std::abort();
}

void* allocate(size_t bytes) {
    void* block = smallBlocks->take(bytes);
    if (block == nullptr) block = std::malloc(bytes);
    if (block == nullptr) outOfMemory();
    return block;
}

void release(void* block, size_t bytes) {
    if (smallBlocks->owns(block)) {
        smallBlocks->give(block, bytes);
    } else {
        std::free(block);
    }
}

void* reallocate(void* block, size_t oldBytes, size_t newBytes) {
    if (!smallBlocks->owns(block)) {
        if (newBytes > kLargestSmall) {
            void* grown = std::realloc(block, newBytes);
            if (grown == nullptr) outOfMemory();
            return grown;
        }
    } else if (SmallBlocks::classOf(newBytes) == SmallBlocks::classOf(oldBytes)) {
        return block;
    }
    void* moved = allocate(newBytes);
    std::memcpy(moved, block, oldBytes < newBytes ? oldBytes : newBytes);
    release(block, oldBytes);
    return moved;
}

}  // namespace
#endif

void installSmallBlockAllocator() {
#ifndef TARVEX_SANITIZED
    if (smallBlocks != nullptr) return;
    smallBlocks = new SmallBlocks();
    mp_set_memory_functions(allocate, reallocate, release);
#endif
}
