// Where a tip's text lives: the base name of its file, and the path under
// which the viewer opens it.
#pragma once

#include <cstdint>
#include <string>

// "TS", the first three characters of code and the tip index as three
// digits: TipBaseName("SPR", 2) is "TSSPR002".
std::string TipBaseName(const std::string& code, uint16_t index);

// The path of the tip file with this base name: the bare file name when it
// lies in the current directory, else the file in the program's directory,
// else the bare file name again (so that the open fails and names it).
std::string TipFilePath(const std::string& baseName);

// TipFilePath with the program's path given.
std::string TipFilePathFor(const std::string& baseName, const std::string& programPath);
