/*
 * The folding is done on the text alone, and the current directory goes through the same
 * ResolvePath as typed paths, so both come out in one form.
 */
#include "file_paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string ResolvePath(std::string_view base, std::string_view typed) {
    fs::path p(typed);
    if (!p.is_absolute()) p = fs::path(base) / p;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? std::string("/") : s;
}

// "/usr/lib" gives "/usr/" and "lib"; joined again, the two parts are always the path.
TPathParts SplitPath(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string CurrentDirectory() {
    std::error_code error;
    fs::path p = fs::current_path(error);
    if (error || !p.is_absolute()) return {};
    return ResolvePath("/", p.string());
}
