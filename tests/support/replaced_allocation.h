// The global allocation functions of a test program that makes memory run
// out itself: every form of new and delete goes through TestAllocate and
// TestRelease, which the program defines. Include this in one file of the
// program only.
#pragma once

#include <cstddef>
#include <new>

void* TestAllocate(std::size_t size);
void TestRelease(void* block) noexcept;

// What the library's operator new does when malloc fails: the new handler
// is asked for memory; without one, std::bad_alloc.
inline void AskTheNewHandler() {
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
}

void* operator new(std::size_t size) {
    return TestAllocate(size);
}
void* operator new[](std::size_t size) {
    return TestAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return TestAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    TestRelease(block);
}
void operator delete[](void* block) noexcept {
    TestRelease(block);
}
void operator delete(void* block, std::size_t) noexcept {
    TestRelease(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    TestRelease(block);
}
