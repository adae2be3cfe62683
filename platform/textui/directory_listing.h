// What the file dialog lists of a directory: its subdirectories (always,
// with ".." above them) and the files that match a wildcard. Names that
// begin with "." are left out; they can still be typed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct TDirEntry {
    std::string name;
    bool isDirectory = false;
    std::uintmax_t size = 0;
    std::time_t modified = 0;
    bool operator==(const TDirEntry&) const = default;
};

// Reads directory into entries: ".." first (not for the root), then the
// directories, then the matching files, each group ordered by name without
// regard to case. False when the directory cannot be read or is not an
// absolute path; entries is then left empty.
bool ReadDirectoryListing(const std::string& directory, std::string_view wildCard,
                          std::vector<TDirEntry>& entries);
