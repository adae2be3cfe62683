// The checksum at the end of every driver and font block: a damaged or
// truncated block is refused at registration instead of drawing garbage.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// FNV-1a over the bytes.
uint32_t BlockChecksum(std::span<const uint8_t> bytes);

// Appends the checksum of everything already in the block.
void SealBlock(std::vector<uint8_t>& block);

// True when the last four bytes hold the checksum of the bytes before them.
bool BlockSealIntact(std::span<const uint8_t> block);
