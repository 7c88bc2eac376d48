// Memory for whole disk images. A fresh buffer costs the kernel a page fault for every 4 KiB page
// the program first touches, which makes up most of the time it takes to read an image; a large
// buffer is therefore mapped on 2 MiB boundaries with the advice to back it by huge pages, so
// that it takes a handful of faults instead of hundreds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace sonavel {

// Room for bytes bytes (throws std::bad_alloc when there is none), and its release with the same
// count.
void* allocate_disk_buffer(size_t bytes);
void free_disk_buffer(void* buffer, size_t bytes);

template <typename T>
struct DiskBufferAllocator {
    using value_type = T;
    DiskBufferAllocator() = default;
    template <typename U>
    DiskBufferAllocator(const DiskBufferAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(allocate_disk_buffer(count * sizeof(T))); }
    void deallocate(T* buffer, size_t count) { free_disk_buffer(buffer, count * sizeof(T)); }
    // A buffer made or grown to a size is left as it comes (its bytes are about to be read or
    // written over); one filled with a value or copied is filled.
    template <typename U>
    void construct(U* at) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const DiskBufferAllocator<U>&) const {
        return true;
    }
};

using DiskBytes = std::vector<uint8_t, DiskBufferAllocator<uint8_t>>;

} // namespace sonavel
