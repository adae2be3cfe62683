#include "killtree/named_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/directory_stream.h"
#include "common/dos_drive_table.h"
#include "dos/io_status.h"
#include "killtree/file_system_root.h"

namespace {
constexpr int kOpenDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The last component of a name as typed: after "X:" both "\" and "/"
// separate components, elsewhere only "/".
std::string_view LastComponent(std::string_view name) {
    const bool onDrive = DrivePrefix(name).has_value();
    if (onDrive) name.remove_prefix(2);
    const std::string_view separators = onDrive ? "\\/" : "/";
    while (!name.empty() && separators.find(name.back()) != std::string_view::npos) {
        name.remove_suffix(1);
    }
    const size_t last = name.find_last_of(separators);
    return last == std::string_view::npos ? name : name.substr(last + 1);
}
}  // namespace

uint16_t NamedDirectory::Enter(DosDirectories& directories, const std::string& name) {
    const uint16_t status = directories.ChangeDirectory(name);
    if (status != dosOk) return status;
    // Entered but unreadable (a drive that is not ready, named as "A:"):
    // nothing is found in it.
    if (directories.OpenCurrentDirectory(directory_) != dosOk) return dosOk;
    struct stat details {};
    if (fstat(directory_.Get(), &details) != 0) return DosStatusFromErrno(errno);
    device_ = details.st_dev;
    inode_ = details.st_ino;
    atDriveRoot_ = directories.AtDriveRoot();
    return dosOk;
}

bool NamedDirectory::IsFileSystemRoot() const {
    return FileSystemRoot().IsOpenDirectory(directory_.Get());
}

bool NamedDirectory::StepBack() {
    // Stepping up reads the directory, which an unreadable one refuses.
    if (atDriveRoot_ || !directory_.Valid()) return false;
    // Removing an entry needs no right to list the parent.
    parent_.Reset(openat(directory_.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return parent_.Valid();
}

bool NamedDirectory::IsEnteredDirectory(const char* entryName) const {
    struct stat details {};
    return fstatat(parent_.Get(), entryName, &details, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(details.st_mode) && details.st_dev == device_ && details.st_ino == inode_;
}

void NamedDirectory::RemoveFromParent(const std::string& name) {
    if (!parent_.Valid()) return;
    const std::string last(LastComponent(name));
    if (last == ".") return;
    if (!last.empty() && last != ".." && IsEnteredDirectory(last.c_str())) {
        unlinkat(parent_.Get(), last.c_str(), AT_REMOVEDIR);
        return;
    }
    // Reached through "..": look for it among the parent's entries.
    DirectoryStream entries(UniqueFd(openat(parent_.Get(), ".", kOpenDirectory)));
    DirectoryEntry entry{};
    while (entries.Next(entry)) {
        if (IsDotOrDotDot(entry.name)) continue;
        if (entry.type != DT_DIR && entry.type != DT_UNKNOWN) continue;
        if (IsEnteredDirectory(entry.name)) {
            unlinkat(parent_.Get(), entry.name, AT_REMOVEDIR);
            return;
        }
    }
}
