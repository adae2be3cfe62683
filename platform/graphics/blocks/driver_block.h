// A device driver as a block in memory: its name, the adapters it serves
// and, for each of their modes, the screen that initgraph sets up.
//
// Layout (little-endian):
//   0  "TSGD"            signature
//   4  u16 version       1
//   6  u16 mode count    n
//   8  name              8 bytes, NUL-padded
//  16  u32 block size    20 + 24 n + 4
//  20  n mode records    24 bytes each, see DriverMode
//      u32 checksum      of everything before it
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// How setbkcolor and setpalette act on a mode's colours.
enum class PaletteKind : uint8_t {
    kEga = 0,        // 16 registers of the 64 EGA colours
    kTwoColour = 1,  // entry 0 (unset pixels) and entry 1 (set pixels) can be changed
    kFixed = 2,      // monochrome: the colours never change
};

struct DriverMode {
    uint8_t adapter = 0;  // detectgraph's number (CGA 1, EGA 3, HercMono 7, VGA 9, ...)
    uint8_t mode = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t planes = 1;  // bit planes of a pixel: 1 (two colours) or 4 (sixteen)
    PaletteKind palette_kind = PaletteKind::kFixed;
    // Start-up palette as EGA colour numbers 0..63; two-colour modes use 0 and 1.
    std::array<uint8_t, 16> palette{};

    int Colours() const { return 1 << planes; }
};

struct DriverInfo {
    std::string name;  // at most 8 characters
    std::vector<DriverMode> modes;
};

std::vector<uint8_t> EncodeDriverBlock(const DriverInfo& driver);

// Nothing when the block is not an intact driver block.
std::optional<DriverInfo> DecodeDriverBlock(std::span<const uint8_t> block);
