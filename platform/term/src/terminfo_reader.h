// terminfo through tinfo, kept apart: its header declares names (term,
// lines, columns ...) that clash with ours.
#pragma once

#include <string>

namespace terminfo {

enum class Result { kLoaded, kHardCopy, kNotFound };

// Loads the entry of the type and makes it the one the other calls read;
// errnoAfter is errno as the failed load left it.
Result Load(const char* name, int& errnoAfter);
// Forgets the loaded entry again.
void Unload();

// Capabilities of the loaded entry; empty, false or -1 when it has none.
std::string String(const char* name);
bool Flag(const char* name);
int Number(const char* name);

// A parameterised string with its first two parameters filled in.
std::string WithParameters(const std::string& capability, int a, int b);

}  // namespace terminfo
