/*
 * Turns a DriverInfo into one flat block of bytes and back. Encoding writes a fixed header, one
 * fixed-size record per mode and the checksum last. Decoding checks length, signature, version,
 * sizes and checksum before it reads a record, so the record reader can index without range checks
 * of its own; one bad mode rejects the whole block.
 */
#include "driver_block.h"

#include <algorithm>
#include <cstring>

#include "block_checksum.h"
#include "le_bytes.h"

namespace {

constexpr char kSignature[4] = {'T', 'S', 'G', 'D'};
constexpr uint16_t kVersion = 1;
constexpr size_t kNameLength = 8;
constexpr size_t kHeaderSize = 20;
constexpr size_t kModeRecordSize = 24;
constexpr size_t kChecksumSize = 4;
constexpr uint16_t kLargestScreen = 2048;

size_t BlockSizeFor(size_t modes) {
    return kHeaderSize + kModeRecordSize * modes + kChecksumSize;
}

// Writes 1 + 1 + 2 + 2 + 1 + 1 + 16 = 24 bytes, which must stay equal to kModeRecordSize and in
// the order ReadMode expects.
void AppendMode(std::vector<uint8_t>& out, const DriverMode& mode) {
    out.push_back(mode.adapter);
    out.push_back(mode.mode);
    AppendLe16(out, mode.width);
    AppendLe16(out, mode.height);
    out.push_back(mode.planes);
    out.push_back(static_cast<uint8_t>(mode.palette_kind));
    out.insert(out.end(), mode.palette.begin(), mode.palette.end());
}

std::optional<DriverMode> ReadMode(std::span<const uint8_t> record) {
    DriverMode mode;
    mode.adapter = record[0];
    mode.mode = record[1];
    mode.width = ReadLe16(record, 2);
    mode.height = ReadLe16(record, 4);
    mode.planes = record[6];
    const uint8_t kind = record[7];
    std::copy_n(record.begin() + 8, mode.palette.size(), mode.palette.begin());

    if (mode.planes != 1 && mode.planes != 4) return std::nullopt;
    if (mode.width == 0 || mode.height == 0) return std::nullopt;
    if (mode.width > kLargestScreen || mode.height > kLargestScreen) return std::nullopt;
    if (kind > static_cast<uint8_t>(PaletteKind::kFixed)) return std::nullopt;
    if (std::any_of(mode.palette.begin(), mode.palette.end(), [](uint8_t c) { return c > 63; }))
        return std::nullopt;
    mode.palette_kind = static_cast<PaletteKind>(kind);
    return mode;
}

}  // namespace

std::vector<uint8_t> EncodeDriverBlock(const DriverInfo& driver) {
    std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
    AppendLe16(out, kVersion);
    AppendLe16(out, static_cast<uint16_t>(driver.modes.size()));
    // A longer name is cut to 8 bytes; a shorter one is filled up with zeros, which the decoder
    // takes as its end.
    for (size_t i = 0; i < kNameLength; ++i)
        out.push_back(i < driver.name.size() ? static_cast<uint8_t>(driver.name[i]) : 0);
    AppendLe32(out, static_cast<uint32_t>(BlockSizeFor(driver.modes.size())));
    for (const DriverMode& mode : driver.modes) AppendMode(out, mode);
    SealBlock(out);
    return out;
}

std::optional<DriverInfo> DecodeDriverBlock(std::span<const uint8_t> block) {
    if (block.size() < BlockSizeFor(0)) return std::nullopt;
    if (std::memcmp(block.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (ReadLe16(block, 4) != kVersion) return std::nullopt;
    const size_t modes = ReadLe16(block, 6);
    // The stored size and the size the mode count calls for must both equal the real one: 5 modes
    // need 20 + 5 * 24 + 4 = 144 bytes. That keeps each record read below inside the block.
    if (ReadLe32(block, 16) != block.size() || block.size() != BlockSizeFor(modes))
        return std::nullopt;
    if (!BlockSealIntact(block)) return std::nullopt;

    DriverInfo driver;
    const auto name = block.subspan(8, kNameLength);
    // A name of all 8 bytes has no zero, and then find stops at the end of the field.
    driver.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    if (driver.name.empty()) return std::nullopt;
    for (size_t i = 0; i < modes; ++i) {
        auto mode = ReadMode(block.subspan(kHeaderSize + i * kModeRecordSize, kModeRecordSize));
        if (!mode) return std::nullopt;
        driver.modes.push_back(*mode);
    }
    return driver;
}
