/*
 * Serves component memory from 64 KiB blocks, with one size class per 16 bytes up to 1024.
 * Allocate prefers a freed slot of the class and otherwise cuts the next one from the class's
 * newest block. Free must get the size that was allocated, as the size alone picks the list.
 */
#include "engine/core/ComponentPool.h"

#include <array>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CRUDEHAUL_POOL_ENABLED 0
#else
#define CRUDEHAUL_POOL_ENABLED 1
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;

// The link is written into the freed slot itself, which the 16-byte minimum leaves room for.
struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;  // unused tail of the newest block
    char* end = nullptr;
};

struct Pool {
    // Indexed by rounded size / 16, so 1024 bytes needs index 64 and the array one extra entry.
    std::array<SizeClass, kMaxPooled / kGranule + 1> classes{};
    std::vector<char*> blocks;  // kept for the whole run and reused
};

Pool& ThePool() {
    // Never destroyed: components of static objects may be freed after exit begins.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t RoundUp(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!CRUDEHAUL_POOL_ENABLED || size > kMaxPooled) return ::operator new(size);
    const std::size_t rounded = RoundUp(size);
    SizeClass& sc = ThePool().classes[rounded / kGranule];
    if (sc.free) return std::exchange(sc.free, sc.free->next);
    // A tail too short for a slot is left unused: 48-byte slots fill 65520 of 65536 bytes.
    if (sc.cursor == nullptr || sc.cursor + rounded > sc.end) {
        char* block = static_cast<char*>(::operator new(kBlockBytes));
        ThePool().blocks.push_back(block);
        sc.cursor = block;
        sc.end = block + kBlockBytes;
    }
    void* p = sc.cursor;
    sc.cursor += rounded;
    return p;
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!CRUDEHAUL_POOL_ENABLED || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = ThePool().classes[RoundUp(size) / kGranule];
    sc.free = ::new (p) FreeNode{sc.free};
}
