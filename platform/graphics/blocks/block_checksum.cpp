/*
 * Hashes a block and keeps the result in its last four bytes, outside the hashed range.
 */
#include "block_checksum.h"

#include "le_bytes.h"

uint32_t BlockChecksum(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;
    for (uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

void SealBlock(std::vector<uint8_t>& block) {
    AppendLe32(block, BlockChecksum(block));
}

bool BlockSealIntact(std::span<const uint8_t> block) {
    // A shorter block would make the subtraction below wrap around.
    if (block.size() < 4) return false;
    const size_t body = block.size() - 4;
    return ReadLe32(block, body) == BlockChecksum(block.first(body));
}
