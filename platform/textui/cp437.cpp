#include "cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Glyphs of bytes 0x00 to 0x1F; 0x20 to 0x7E are ASCII.
constexpr char16_t kLowGlyphs[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

constexpr char16_t kHouse = u'\u2302';  // byte 0x7F

// Glyphs of bytes 0x80 to 0xFF.
constexpr char16_t kHighGlyphs[128] = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

constexpr char kLowLookAlikes[] = " oo*****#o#oodd*><|!PS-|^v><L-^v";

constexpr char kHighLookAlikes[] =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    ".:#|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0
    "aBGpSsutFOOd8oen"   // 0xE0
    "=+><||/~o..vn2# ";  // 0xF0

// Characters people type for a glyph that code page 437 draws alike.
constexpr std::pair<char16_t, uint8_t> kTypedAliases[] = {
    {u'\u03B2', 0xE1},  // beta for the sharp s
    {u'\u03BC', 0xE6},  // Greek mu for the micro sign
    {u'\u2126', 0xEA},  // ohm sign for omega
    {u'\u00F8', 0xED},  // o with stroke for phi
    {u'\u2205', 0xED},  // empty set for phi
    {u'\u2208', 0xEE},  // element of for epsilon
    {u'\u2211', 0xE4},  // n-ary sum for sigma
};

using TReverseTable = std::array<std::pair<char32_t, uint8_t>, 255 + std::size(kTypedAliases)>;

TReverseTable BuildReverseTable() {
    TReverseTable table{};
    size_t n = 0;
    for (int b = 1; b < 256; ++b)
        table[n++] = {Cp437Glyph(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
    for (const auto& [glyph, byte] : kTypedAliases) table[n++] = {glyph, byte};
    std::sort(table.begin(), table.end());
    return table;
}

static_assert(sizeof(kLowLookAlikes) == 33 && sizeof(kHighLookAlikes) == 129);

}  // namespace

char32_t Cp437Glyph(uint8_t byte) {
    if (byte < 0x20) return kLowGlyphs[byte];
    if (byte < 0x7F) return byte;
    if (byte == 0x7F) return kHouse;
    return kHighGlyphs[byte - 0x80];
}

char Cp437LookAlike(uint8_t byte) {
    if (byte < 0x20) return kLowLookAlikes[byte];
    if (byte < 0x7F) return static_cast<char>(byte);
    if (byte == 0x7F) return '^';
    return kHighLookAlikes[byte - 0x80];
}

std::optional<uint8_t> Cp437FromUnicode(char32_t codePoint) {
    static const TReverseTable table = BuildReverseTable();
    auto it = std::lower_bound(table.begin(), table.end(), codePoint,
                               [](const auto& entry, char32_t c) { return entry.first < c; });
    if (it == table.end() || it->first != codePoint) return std::nullopt;
    return it->second;
}
