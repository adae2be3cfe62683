#include "directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "dos_wildcard.h"

namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

std::string FoldCase(std::string_view s) {
    std::string folded(s);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

bool ListedBefore(const TDirEntry& a, const TDirEntry& b) {
    if (a.name == "..") return b.name != "..";
    if (b.name == "..") return false;
    if (a.isDirectory != b.isDirectory) return a.isDirectory;
    std::string fa = FoldCase(a.name);
    std::string fb = FoldCase(b.name);
    return fa != fb ? fa < fb : a.name < b.name;
}

}  // namespace

bool ReadDirectoryListing(const std::string& directory, std::string_view wildCard,
                          std::vector<TDirEntry>& entries) {
    entries.clear();
    if (directory.empty()) return false;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return false;
    std::string prefix = directory.back() == '/' ? directory : directory + "/";
    if (directory != "/") entries.push_back({"..", true, 0, 0});
    while (const dirent* d = readdir(dir.get())) {
        std::string name = d->d_name;
        if (name.empty() || name[0] == '.') continue;
        TDirEntry entry{name, false, 0, 0};
        struct stat st {};
        // Links count as what they point to; a dangling one as a file.
        if (stat((prefix + name).c_str(), &st) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.size = static_cast<std::uintmax_t>(st.st_size);
            entry.modified = st.st_mtime;
        }
        if (entry.isDirectory || MatchesDosWildcard(wildCard, name))
            entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), ListedBefore);
    return true;
}
