// Looking a file name up in a list of directories, as the program path and
// the tip files are found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name as it lies in dir: dir, "/" and the name; no "/" is put after a
// dir that already ends in one, and an empty dir names the current directory
// (the name alone).
std::string PathInDirectory(const std::string& dir, const std::string& name);

// The first PathInDirectory(dir, name) over dirs, in order, that accept
// takes, exactly as put together; empty when none is taken.
std::string SearchDirectories(const std::string& name, const std::vector<std::string>& dirs,
                              bool (*accept)(const std::string& candidate));

// The entries of a ":"-separated search list such as PATH. Every empty entry
// (leading, trailing or doubled separator) is kept: it names the current
// directory. An empty list has no entries.
std::vector<std::string> SplitSearchList(std::string_view list);
