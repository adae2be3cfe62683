/*
 * Keeps one malloc'ed block in reserve; when operator new fails, the handler frees it and lets the
 * allocation run again, and a null pool then marks memory as low until RestoreSafetyPool gets a
 * block.
 */
#include "memory.h"

#include <cstdlib>
#include <new>

namespace {
void* pool = nullptr;
std::size_t poolBytes = 0;
bool forcedLow = false;
bool initialised = false;

void GiveBackPool() {
    if (pool) {
        std::free(pool);
        pool = nullptr;
        return;  // the allocation is tried again
    }
    // With no pool left to free, the handler must throw: a plain return would make operator new
    // try again without end.
    throw std::bad_alloc();
}
}  // namespace

void InitMemory(std::size_t poolSize) {
    poolBytes = poolSize;
    if (!pool) pool = std::malloc(poolBytes);
    if (!initialised) {
        std::set_new_handler(GiveBackPool);
        initialised = true;
    }
}

bool LowMemory() {
    return forcedLow || (initialised && pool == nullptr);
}

bool RestoreSafetyPool() {
    if (!pool && poolBytes) pool = std::malloc(poolBytes);
    return pool != nullptr;
}

void SetLowMemoryForTesting(bool low) {
    forcedLow = low;
}
