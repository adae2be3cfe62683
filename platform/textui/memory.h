// The safety pool: a reserve taken at start-up and given back when an
// allocation fails, so that the program can still tell the user. While it
// is given back, memory counts as low.
#pragma once

#include <cstddef>

// Takes the pool and installs the allocation-failure handler.
void InitMemory(std::size_t poolSize = 64 * 1024);
// True while the pool has been given back.
bool LowMemory();
// Takes the pool again; false when that is not possible yet.
bool RestoreSafetyPool();
// For tests: behave as if memory were low (true) or as usual (false).
void SetLowMemoryForTesting(bool low);
