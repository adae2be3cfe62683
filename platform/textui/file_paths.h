// Path names as the file dialog handles them: typed text taken relative to
// a directory, folded lexically (symbolic links are not looked at).
#pragma once

#include <string>
#include <string_view>

// The absolute, normalised form of typed: "a/../b" folded, "." and doubled
// slashes dropped, no slash at the end except for the root. A typed path
// that is already absolute ignores base; "~" is an ordinary name.
std::string ResolvePath(std::string_view base, std::string_view typed);

// The directory part of a path (up to its last slash) and the name after it.
struct TPathParts {
    std::string directory;  // "" when the path has no slash
    std::string name;
};
TPathParts SplitPath(std::string_view path);

// The process's current directory, or "" when it cannot be found (it was
// removed, say): nothing is then resolved against another directory.
std::string CurrentDirectory();
