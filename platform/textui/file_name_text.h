// File names between the file system and the screen. Names on disk are
// bytes, normally UTF-8; the screen and the input line hold code page 437.
// A name is shown through the glyphs its characters have; what cannot be
// shown (a character without a glyph, a byte that is not UTF-8) shows as
// a replacement, and the real bytes are found again on disk.
#pragma once

#include <string>
#include <string_view>

// What stands on the screen for a character or byte that has no glyph:
// an inverted question mark, which no wildcard takes for its own.
constexpr char nameReplacement = '\xA8';

// The name (or path) as the screen shows it.
std::string NameForScreen(std::string_view bytes);

// Screen text as the UTF-8 name it stands for.
std::string NameFromScreen(std::string_view screenText);

// Typed screen text as a path on disk, relative to the directory base
// (real bytes, absolute), folded lexically as ResolvePath does. Each part
// of the path is the name on disk that shows as it, when there is one, or
// else its UTF-8 form. With base empty (the current directory is gone) a
// relative name stays relative, so that it is never taken from elsewhere.
std::string ResolveTypedPath(const std::string& base, std::string_view typed);
