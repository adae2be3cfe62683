/*
 * Builds a DOS attribute byte from the file's type, a write-access test and its name; IsPlainFile
 * then decides from that byte alone.
 */
#include "file_attributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io_status.h"

namespace {
bool HasHiddenName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // "/home/.rc" is hidden by its last part ".rc"; "." and ".." are not, and a path ending in "/"
    // leaves an empty name.
    return name.size() > 1 && name[0] == '.' && name != "..";
}
}  // namespace

uint16_t GetFileAttr(const std::string& path, uint8_t& attr) {
    attr = 0;
    if (path.empty()) return dosFileNotFound;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return DosStatusFromErrno(errno);

    uint8_t bits = 0;
    if (S_ISDIR(info.st_mode)) {
        bits |= faDirectory;
    } else if (S_ISREG(info.st_mode)) {
        bits |= faArchive;
    } else {
        bits |= faVolumeID;
    }
    // Other access failures say nothing about write permission, so they leave the bit clear.
    if (access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        bits |= faReadOnly;
    }
    if (HasHiddenName(path)) bits |= faHidden;
    attr = bits;
    return dosOk;
}

bool IsPlainFile(const std::string& path) {
    uint8_t attr = 0;
    return GetFileAttr(path, attr) == dosOk && (attr & (faDirectory | faVolumeID)) == 0;
}
