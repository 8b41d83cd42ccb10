#pragma once
// Memory for the INI engine's documents.
//
// A page fault per 4 KiB of a big file costs more than parsing it, so large
// blocks come straight from the system, aligned for and advised to use huge
// pages, and are faulted in at once. Small blocks come from the ordinary heap.
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace qvini {

// Blocks of 1 MiB and more are mapped; smaller ones use operator new.
std::pmr::memory_resource* BigBlocks();

// For a fresh, untouched buffer from elsewhere (a big vector's new storage):
// advises huge pages for the whole pages inside it and faults them in at once.
// Buffers under 1 MiB are left alone.
void PrepareBigBuffer(void* data, std::size_t bytes);

// Readies the heap for about `bytes` of small allocations to come (the lines
// of a big view): the heap grows in huge pages faulted in at once and keeps
// them for the next view, instead of faulting in one small page at a time.
// Does nothing for less than a few megabytes.
void PrepareHeap(std::size_t bytes);

// A bump allocator over blocks from BigBlocks(): freeing is a no-op, all
// memory goes with the arena. The first block has the size asked for with
// Reserve (or 64 KiB); each further one doubles.
class Arena final : public std::pmr::memory_resource {
public:
    Arena() = default;
    ~Arena() override;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Size of the next block; call before a burst of allocations of known size.
    void Reserve(std::size_t bytes);

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    struct Block {
        void* data;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t next_ = 64 * 1024;
};

}  // namespace qvini
