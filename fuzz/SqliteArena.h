#pragma once
#include <sanitizer/asan_interface.h>
#include <sqlite3.h>
#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "FuzzCheck.h"

namespace sn::fuzz {

// SQLite's allocator for a fuzz target that opens a store many thousand times a second. Through the
// sanitizer's malloc every page cache and parsed statement lands on fresh pages (freed memory waits
// in quarantine), and the page faults and bookkeeping took most of each input's time. Here freed
// blocks go back to a list of their size and are used again at once. The sanitizer still watches
// them: a free block and the slack behind each allocation are poisoned, so reading past a blob
// SQLite handed out or after it was freed is still caught.
class SqliteArena {
  public:
    // Before any other SQLite call. At exit, with every connection closed, SQLite is shut down and
    // must have given back every block (the leak check the sanitizer cannot make on this memory).
    static void Install() {
        static const sqlite3_mem_methods methods = {&Malloc,  &Free, &Realloc,  &Size,
                                                    &Roundup, &Init, &Shutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        // Counting every allocation takes a global lock per call, for figures nobody reads.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        std::atexit([] {
            sqlite3_shutdown();
            if (Live() != 0) {
                std::fprintf(stderr,
                             "SQLite still holds %ld blocks at exit: a statement or connection leaked\n",
                             long(Live()));
                std::abort();
            }
        });
    }

  private:
    // A block: its class and requested size in front, then the bytes, then at least kRedZone poisoned.
    struct Header {
        std::uint32_t sizeClass;
        std::uint32_t size;
        std::uint64_t pad;
    };
    static constexpr size_t kRedZone = 16;
    static constexpr unsigned kMinShift = 5;
    // Larger blocks (a page cache's bulk, a big blob) come straight from malloc.
    static constexpr unsigned kMaxShift = 20;
    static constexpr std::uint32_t kLarge = 0xffffffff;
    struct FreeBlock {
        FreeBlock* next;
    };

    SN_FUZZ_PLUMBING static long& Live() {
        static long live = 0;
        return live;
    }
    // Blocks are cut from slabs mapped outside the sanitizer's heap.
    SN_FUZZ_PLUMBING static void* Map(size_t size) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    static constexpr size_t kSlab = size_t{1} << 20;

    SN_FUZZ_PLUMBING static std::mutex& Lock() {
        static std::mutex mutex;
        return mutex;
    }
    SN_FUZZ_PLUMBING static std::array<FreeBlock*, kMaxShift + 1>& Lists() {
        static std::array<FreeBlock*, kMaxShift + 1> lists{};
        return lists;
    }

    SN_FUZZ_PLUMBING static unsigned ClassOf(size_t total) {
        const unsigned shift = unsigned(64 - __builtin_clzll(total - 1));
        return shift < kMinShift ? kMinShift : shift;
    }

    SN_FUZZ_PLUMBING static void* Malloc(int n) {
        if (n <= 0) return nullptr;
        const size_t total = sizeof(Header) + size_t(n) + kRedZone;
        Header* header;
        std::uint32_t sizeClass;
        size_t span;
        std::lock_guard lock(Lock());
        if (total > (size_t{1} << kMaxShift)) {
            header = static_cast<Header*>(Map(total));
            if (!header) return nullptr;
            sizeClass = kLarge;
            span = total;
        } else {
            sizeClass = ClassOf(total);
            span = size_t{1} << sizeClass;
            FreeBlock*& list = Lists()[sizeClass];
            if (!list) {
                // A slab of this size's blocks, never unmapped: the target reuses the same few sizes.
                auto* slab = static_cast<char*>(Map(kSlab));
                if (!slab) return nullptr;
                for (size_t at = kSlab; at >= span; at -= span) {
                    auto* block = reinterpret_cast<FreeBlock*>(slab + at - span);
                    block->next = list;
                    list = block;
                }
                ASAN_POISON_MEMORY_REGION(slab, kSlab);
            }
            header = reinterpret_cast<Header*>(list);
            ASAN_UNPOISON_MEMORY_REGION(header, sizeof(FreeBlock));
            list = list->next;
        }
        ++Live();
        ASAN_UNPOISON_MEMORY_REGION(header, sizeof(Header) + size_t(n));
        ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(header + 1) + n, span - sizeof(Header) - size_t(n));
        header->sizeClass = sizeClass;
        header->size = std::uint32_t(n);
        return header + 1;
    }

    SN_FUZZ_PLUMBING static void Free(void* p) {
        if (!p) return;
        Header* header = static_cast<Header*>(p) - 1;
        const std::uint32_t sizeClass = header->sizeClass;
        std::lock_guard lock(Lock());
        --Live();
        if (sizeClass == kLarge) {
            munmap(header, sizeof(Header) + header->size + kRedZone);
            return;
        }
        const size_t span = size_t{1} << sizeClass;
        ASAN_UNPOISON_MEMORY_REGION(header, span);
        auto* block = reinterpret_cast<FreeBlock*>(header);
        block->next = Lists()[sizeClass];
        Lists()[sizeClass] = block;
        ASAN_POISON_MEMORY_REGION(header, span);
    }

    SN_FUZZ_PLUMBING static void* Realloc(void* p, int n) {
        if (!p) return Malloc(n);
        void* fresh = Malloc(n);
        if (!fresh) return nullptr;
        const int old = Size(p);
        __builtin_memcpy(fresh, p, size_t(old < n ? old : n));
        Free(p);
        return fresh;
    }

    SN_FUZZ_PLUMBING static int Size(void* p) { return p ? int((static_cast<Header*>(p) - 1)->size) : 0; }
    SN_FUZZ_PLUMBING static int Roundup(int n) { return (n + 7) & ~7; }
    static int Init(void*) { return SQLITE_OK; }
    static void Shutdown(void*) {}
};

}  // namespace sn::fuzz
