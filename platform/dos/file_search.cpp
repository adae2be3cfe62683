/*
 * Splits a search list into directories, joins each with a name and returns the first candidate
 * the caller's test accepts.
 */
#include "file_search.h"

std::string PathInDirectory(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

std::string SearchDirectories(const std::string& name, const std::vector<std::string>& dirs,
                              bool (*accept)(const std::string& candidate)) {
    for (const auto& dir : dirs) {
        std::string candidate = PathInDirectory(dir, name);
        if (accept(candidate)) return candidate;
    }
    return {};
}

std::vector<std::string> SplitSearchList(std::string_view list) {
    std::vector<std::string> entries;
    if (list.empty()) return entries;
    size_t start = 0;
    // "/bin::/opt:" gives "/bin", "", "/opt" and "": the text after the last colon is an entry
    // even when empty, and PathInDirectory turns such entries into the bare name.
    for (;;) {
        const size_t colon = list.find(':', start);
        if (colon == std::string_view::npos) {
            entries.emplace_back(list.substr(start));
            return entries;
        }
        entries.emplace_back(list.substr(start, colon - start));
        start = colon + 1;
    }
}
