// Code page 437, the PC character set: every byte as a Unicode glyph for a
// UTF-8 terminal, as a plain ASCII look-alike for any other terminal, and
// typed Unicode characters back to their byte.
#pragma once

#include <cstdint>
#include <optional>

// The glyph the PC shows for this byte. Bytes 0 to 31 and 127 have their
// picture glyphs (smileys, arrows, the house), so none is a control
// character; byte 0 shows as a blank.
char32_t Cp437Glyph(uint8_t byte);

// A printable ASCII character (0x20 to 0x7E) that looks like the glyph:
// box drawing becomes + - | =, blocks #, accented letters their base letter.
char Cp437LookAlike(uint8_t byte);

// The byte whose glyph is this character, or none when code page 437 has
// no such glyph. A blank is 0x20, not 0.
std::optional<uint8_t> Cp437FromUnicode(char32_t codePoint);
