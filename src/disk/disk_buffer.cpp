#include "disk/disk_buffer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <new>

namespace sonavel {

namespace {

// Smaller buffers come from the heap: a huge page would waste more than it saves. Under
// AddressSanitizer every buffer does, so that a read past its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_BUFFERS_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_BUFFERS_ONLY 1
#endif
#endif
#ifdef HEAP_BUFFERS_ONLY
constexpr size_t LargeBuffer = SIZE_MAX;
#else
constexpr size_t LargeBuffer = size_t(1) << 20;
#endif

#ifdef _WIN32

// Windows gives huge pages only to a program with the right to lock memory: a large buffer is
// pages of its own, given back to the system whole when it is freed.
void* map_large(size_t bytes) {
    void* mapped = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!mapped) throw std::bad_alloc();
    return mapped;
}

void unmap_large(void* buffer, size_t) {
    VirtualFree(buffer, 0, MEM_RELEASE);
}

#else

constexpr size_t HugePage = size_t(2) << 20;

size_t mapped_size(size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

// Mapped one huge page too large, then trimmed to a huge page boundary at both ends.
void* map_large(size_t bytes) {
    const size_t size = mapped_size(bytes);
    void* mapped =
        mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const size_t tail = HugePage - (aligned - start);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // advice only
    return reinterpret_cast<void*>(aligned);
}

void unmap_large(void* buffer, size_t bytes) {
    munmap(buffer, mapped_size(bytes));
}

#endif

} // namespace

void* allocate_disk_buffer(size_t bytes) {
    return bytes < LargeBuffer ? ::operator new(bytes) : map_large(bytes);
}

void free_disk_buffer(void* buffer, size_t bytes) {
    if (bytes < LargeBuffer)
        ::operator delete(buffer);
    else
        unmap_large(buffer, bytes);
}

} // namespace sonavel
