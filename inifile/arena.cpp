/*
 * Supplies memory for the INI engine. BigBlocks serves requests under 1 MiB from operator new and
 * maps larger ones directly, aligned to 2 MiB, advised for huge pages and faulted in at once where
 * the kernel allows. Arena bumps a pointer through blocks taken from BigBlocks, doubling each new
 * block's size, and returns them all only in its destructor. PrepareBigBuffer gives the same
 * advice to a buffer allocated elsewhere. PrepareHeap mallocs 16 MiB chunks, faults them in and
 * frees them, so the heap keeps that memory for later small allocations.
 */
#include "inifile/arena.h"

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace qvini {

namespace {

constexpr std::size_t kBig = 1u << 20;
constexpr std::size_t kHuge = 2u << 20;

std::size_t MappedSize(std::size_t bytes)
{
    // Rounds up to a multiple of 2 MiB, e.g. 1 MiB + 1 byte becomes 2 MiB; do_deallocate
    // recomputes it from the same byte count to unmap the whole mapping.
    return (bytes + kHuge - 1) & ~(kHuge - 1);
}

class BigBlockResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        if (bytes < kBig) return ::operator new(bytes, std::align_val_t(alignment));
        const std::size_t size = MappedSize(bytes);
        // One spare 2 MiB lets an aligned run of size bytes fit wherever the mapping starts.
        void* raw = ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        // Keep the 2 MiB aligned part, give back the rest.
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHuge - 1) & ~static_cast<std::uintptr_t>(kHuge - 1);
        if (aligned > start) ::munmap(raw, aligned - start);
        // What lies past the aligned run; when start is already aligned, this is the whole spare 2
        // MiB.
        if (const std::size_t tail = start + size + kHuge - (aligned + size); tail > 0)
            ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        void* block = reinterpret_cast<void*>(aligned);
        (void)::madvise(block, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        (void)::madvise(block, size, MADV_POPULATE_WRITE);  // older kernels: faulted in on use
#endif
        return block;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        // The caller's byte count picks the branch, so it must match the count given to allocate.
        if (bytes < kBig)
            ::operator delete(p, std::align_val_t(alignment));  // unsized: builds without -fsized-deallocation
        else
            ::munmap(p, MappedSize(bytes));
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }
};

}  // namespace

std::pmr::memory_resource* BigBlocks()
{
    static BigBlockResource resource;
    return &resource;
}

void PrepareBigBuffer(void* data, std::size_t bytes)
{
    if (bytes < kBig) return;
    constexpr std::uintptr_t kPage = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end <= start) return;
    void* block = reinterpret_cast<void*>(start);
    (void)::madvise(block, end - start, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    (void)::madvise(block, end - start, MADV_POPULATE_WRITE);
#endif
}

void PrepareHeap(std::size_t bytes)
{
    constexpr std::size_t kChunk = 16u << 20;  // below the largest mmap threshold: taken from the heap
    if (bytes < 8 * kBig) return;
    // A heap that already holds that much free memory (the last view's, kept
    // below) is ready: rereads after an edit do not fault it in again.
    if (::mallinfo2().fordblks >= bytes) return;
    // Freed memory stays in the heap up to this much, for the next view.
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes + kChunk, 1u << 30)));
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kChunk * 2));
    std::vector<void*> chunks;
    // For 40 MiB this takes three 16 MiB chunks; a failed malloc stops early with what was taken.
    for (std::size_t done = 0; done < bytes; done += kChunk) {
        void* chunk = std::malloc(kChunk);
        if (chunk == nullptr) break;
        PrepareBigBuffer(chunk, kChunk);
        chunks.push_back(chunk);
    }
    for (void* chunk : chunks) std::free(chunk);
}

Arena::~Arena()
{
    for (const Block& b : blocks_) BigBlocks()->deallocate(b.data, b.size, alignof(std::max_align_t));
}

void Arena::Reserve(std::size_t bytes)
{
    next_ = std::max<std::size_t>(bytes, 4096);
}

void* Arena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    const auto align = [alignment](char* p) {
        const auto v = reinterpret_cast<std::uintptr_t>(p);
        return reinterpret_cast<char*>((v + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1));
    };
    char* p = align(cur_);
    // A new block is needed when there is none yet, or when aligning or the size runs past the
    // current block's end.
    if (cur_ == nullptr || p > end_ || static_cast<std::size_t>(end_ - p) < bytes) {
        // The extra alignment bytes leave room for bytes even after the block's start is aligned.
        std::size_t size = std::max(bytes + alignment, next_);
        if (size >= kBig) size = MappedSize(size);  // a mapped block: use all of it
        void* block = BigBlocks()->allocate(size, alignof(std::max_align_t));
        blocks_.push_back(Block{block, size});
        cur_ = static_cast<char*>(block);
        end_ = cur_ + size;
        next_ = size * 2;
        p = align(cur_);
    }
    cur_ = p + bytes;
    return p;
}

}  // namespace qvini
