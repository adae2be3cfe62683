#include "file_name_text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "cp437.h"
#include "file_paths.h"
#include "term/utf8.h"

namespace {

// The byte that shows exactly this character, so that the name typed back
// from the screen is the same name. Control characters have none: the PC
// shows pictures for their bytes, which are other characters.
std::optional<uint8_t> GlyphByte(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) return std::nullopt;
    std::optional<uint8_t> b = Cp437FromUnicode(cp);
    if (!b || Cp437Glyph(*b) != cp) return std::nullopt;
    return b;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The name in directory that shows as screenName: its UTF-8 form when that
// is there, else the first entry that shows the same, else the UTF-8 form.
std::string OnDisk(const std::string& directory, std::string_view screenName) {
    std::string utf8 = NameFromScreen(screenName);
    std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    if (directory.empty() || Exists(prefix + utf8)) return utf8;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return utf8;
    while (const dirent* d = readdir(dir.get()))
        if (NameForScreen(d->d_name) == screenName) return d->d_name;
    return utf8;
}

}  // namespace

std::string NameForScreen(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        size_t length = 1;
        std::optional<char32_t> cp = term::DecodeUtf8(bytes, length);
        std::optional<uint8_t> glyph = cp ? GlyphByte(*cp) : std::nullopt;
        shown += glyph ? static_cast<char>(*glyph) : nameReplacement;
        bytes.remove_prefix(length);
    }
    return shown;
}

std::string NameFromScreen(std::string_view screenText) {
    std::string name;
    name.reserve(screenText.size());
    for (char c : screenText) term::AppendUtf8(name, Cp437Glyph(static_cast<uint8_t>(c)));
    return name;
}

std::string ResolveTypedPath(const std::string& base, std::string_view typed) {
    bool absolute = !typed.empty() && typed.front() == '/';
    if (!absolute && base.empty())
        return typed.empty() ? std::string() : ResolvePath("", NameFromScreen(typed));
    // The real parts of the path so far.
    std::vector<std::string> parts;
    auto joined = [&parts] {
        std::string path;
        for (const std::string& part : parts) path.append("/").append(part);
        return path.empty() ? std::string("/") : path;
    };
    auto each = [](std::string_view path, auto&& take) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = std::min(path.find('/', start), path.size());
            std::string_view part = path.substr(start, slash - start);
            start = slash + 1;
            if (!part.empty() && part != ".") take(part);
        }
    };
    if (!absolute)
        each(ResolvePath("/", base), [&](std::string_view part) { parts.emplace_back(part); });
    each(typed, [&](std::string_view part) {
        if (part != "..")
            parts.push_back(OnDisk(joined(), part));
        else if (!parts.empty())
            parts.pop_back();
    });
    return joined();
}
