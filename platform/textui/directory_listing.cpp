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

unsigned char FoldCase(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Directories first; then by name regardless of case, and names that
// differ only in case by their bytes.
bool ListedBefore(const TDirEntry& a, const TDirEntry& b) {
    if (a.isDirectory != b.isDirectory) return a.isDirectory;
    auto foldedLess = [](char x, char y) { return FoldCase(x) < FoldCase(y); };
    const std::string& x = a.name;
    const std::string& y = b.name;
    if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), foldedLess))
        return true;
    if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), foldedLess))
        return false;
    return x < y;
}

}  // namespace

bool ReadDirectoryListing(const std::string& directory, std::string_view wildCard,
                          std::vector<TDirEntry>& entries) {
    entries.clear();
    // Only a whole path says which directory is meant.
    if (directory.empty() || directory.front() != '/') return false;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return false;
    std::string prefix = directory.back() == '/' ? directory : directory + "/";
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
    if (directory != "/") entries.insert(entries.begin(), TDirEntry{"..", true, 0, 0});
    return true;
}
