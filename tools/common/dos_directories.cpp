/*
 * Turns DOS-style and POSIX paths into opened directories. A path with a drive letter, or one not
 * starting with "/" while a drive is current, is folded into components that are opened level by
 * level from the drive's root; other paths go to the system and move the process's own working
 * directory. The new directory is recorded only after it has been opened, so a failed change keeps
 * the old one, although the drive may already have switched. current_ holds the descriptor last
 * entered and has to be reset when currentDrive_ changes without a new open.
 */
#include "common/dos_directories.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/drive_readiness.h"
#include "dos/io_status.h"

namespace {
constexpr int kOpenDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// ENOENT here is a missing directory below the root or on the plain file system. For the root
// itself OpenDriveRoot turns the same error into "drive not ready".
uint16_t DirectoryFailureStatus(int error) {
    return error == ENOENT ? dosPathNotFound : DosStatusFromErrno(error);
}

bool IsDriveSeparator(char c) {
    return c == '\\' || c == '/';
}

// Folds a path on a drive into the components below the drive's root.
// False when ".." would climb above the root.
bool FoldDrivePath(std::string_view path, std::vector<std::string>& components) {
    size_t start = 0;
    // The "<=" admits a last, empty component, which is skipped like those from doubled
    // separators. "\A\..\B" splits into "", "A", ".." and "B" and leaves only "B".
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsDriveSeparator(path[end])) ++end;
        const std::string_view component = path.substr(start, end - start);
        if (component == "..") {
            if (components.empty()) return false;
            // ".." is resolved on the names alone, so "X\.." folds to nothing without X being
            // looked up on the disk.
            components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }
    return true;
}
}  // namespace

DosDirectories::DosDirectories(DosDriveTable drives) : drives_(std::move(drives)) {}

DosDirectories::Components& DosDirectories::DirectoryOf(char letter) {
    // The letter must be an upper-case A to Z, because it becomes the index unchecked; DrivePrefix
    // delivers it in that form.
    return driveDirectories_[static_cast<size_t>(letter - 'A')];
}

const DosDirectories::Components& DosDirectories::DirectoryOf(char letter) const {
    return driveDirectories_[static_cast<size_t>(letter - 'A')];
}

uint16_t DosDirectories::ChangeDirectory(std::string_view path) {
    // No system path holds a NUL byte; cutting the name there would name
    // another directory.
    if (path.empty() || path.find('\0') != std::string_view::npos) return dosPathNotFound;
    if (const auto letter = DrivePrefix(path)) {
        if (drives_.Directory(*letter) == nullptr) return dosInvalidDrive;
        if (currentDrive_ != *letter) {
            currentDrive_ = *letter;
            // The descriptor belongs to the former drive; if it stayed, OpenCurrentDirectory would
            // read that drive under the new letter.
            current_.Reset();
        }
        // EnterOnDrive looks at the first character of its path, so it must not be given the empty
        // rest of "X:".
        if (path.size() == 2) return dosOk;
        return EnterOnDrive(*letter, path.substr(2));
    }
    if (currentDrive_ != 0 && path.front() != '/') return EnterOnDrive(currentDrive_, path);
    return EnterOnFileSystem(path);
}

uint16_t DosDirectories::EnterOnDrive(char letter, std::string_view path) {
    Components components;
    // With A: in GAMES, "A:SAVE" gives GAMES, SAVE, while "A:\SAVE" starts from an empty list and
    // gives SAVE alone.
    if (!IsDriveSeparator(path.front())) components = DirectoryOf(letter);
    if (!FoldDrivePath(path, components)) return dosPathNotFound;
    return EnterComponents(letter, std::move(components));
}

uint16_t DosDirectories::EnterComponents(char letter, Components components) {
    UniqueFd directory;
    const uint16_t status = OpenOnDrive(letter, components, directory);
    if (status != dosOk) return status;
    DirectoryOf(letter) = std::move(components);
    current_ = std::move(directory);
    return dosOk;
}

uint16_t DosDirectories::OpenOnDrive(char letter, const Components& components,
                                     UniqueFd& directory) const {
    UniqueFd level;
    // The table's answer is dereferenced unchecked: the drive must exist, which ChangeDirectory
    // and ReturnTo test before they select it.
    const uint16_t status = OpenDriveRoot(*drives_.Directory(letter), level);
    if (status != dosOk) return status;
    for (const auto& component : components) {
        // O_NOFOLLOW covers only the last name of a path, so each component is opened by itself;
        // one open of the joined path would follow links in between.
        UniqueFd next(openat(level.Get(), component.c_str(), kOpenDirectory | O_NOFOLLOW));
        if (!next.Valid()) return DirectoryFailureStatus(errno);
        level = std::move(next);
    }
    directory = std::move(level);
    return dosOk;
}

uint16_t DosDirectories::EnterOnFileSystem(std::string_view path) {
    // Without its trailing slashes the last component is the directory
    // itself, so a link there is refused rather than followed.
    size_t length = path.size();
    while (length > 1 && path[length - 1] == '/') --length;
    const std::string name(path.substr(0, length));
    UniqueFd directory(open(name.c_str(), kOpenDirectory | O_NOFOLLOW));
    if (!directory.Valid()) return DirectoryFailureStatus(errno);
    // While no drive is current, relative names, getcwd and open(".") all depend on the process's
    // working directory, so it has to move along. Entering a drive leaves it alone.
    if (fchdir(directory.Get()) != 0) return DirectoryFailureStatus(errno);
    currentDrive_ = 0;
    current_ = std::move(directory);
    return dosOk;
}

uint16_t DosDirectories::OpenCurrentDirectory(UniqueFd& directory) const {
    if (current_.Valid()) {
        // A fresh open, so that readers do not share a read position.
        UniqueFd copy(openat(current_.Get(), ".", kOpenDirectory));
        if (!copy.Valid()) return DirectoryFailureStatus(errno);
        directory = std::move(copy);
        return dosOk;
    }
    // A drive selected by "X:" alone, or whose directory change failed, has no descriptor yet and
    // is read here.
    if (currentDrive_ != 0)
        return OpenOnDrive(currentDrive_, DirectoryOf(currentDrive_), directory);
    UniqueFd here(open(".", kOpenDirectory));
    if (!here.Valid()) return DirectoryFailureStatus(errno);
    directory = std::move(here);
    return dosOk;
}

DosDirectories::Place DosDirectories::CurrentPlace() const {
    Place place;
    place.drive = currentDrive_;
    if (currentDrive_ != 0) {
        place.components = DirectoryOf(currentDrive_);
    } else {
        // If this open fails, the place carries an invalid descriptor, and ReturnTo goes to "/".
        place.directory.Reset(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return place;
}

uint16_t DosDirectories::ReturnTo(const Place& place) {
    if (place.drive != 0) {
        if (drives_.Directory(place.drive) == nullptr) return dosInvalidDrive;
        if (currentDrive_ != place.drive) {
            currentDrive_ = place.drive;
            current_.Reset();
        }
        // The components are opened afresh, so the return fails if the drive is no longer ready or
        // the directory is gone.
        return EnterComponents(place.drive, place.components);
    }
    if (!place.directory.Valid()) return EnterOnFileSystem("/");
    // A duplicate leaves the place its own descriptor, so it can be returned to more than once.
    UniqueFd directory(fcntl(place.directory.Get(), F_DUPFD_CLOEXEC, 0));
    if (!directory.Valid() || fchdir(directory.Get()) != 0) return DirectoryFailureStatus(errno);
    currentDrive_ = 0;
    current_ = std::move(directory);
    return dosOk;
}

bool DosDirectories::AtDriveRoot() const {
    return currentDrive_ != 0 && DirectoryOf(currentDrive_).empty();
}

std::optional<std::string> DosDirectories::CurrentPath() const {
    if (currentDrive_ == 0) {
        // With a null buffer and size 0 the C library allocates a string of the needed length,
        // which the caller must free.
        char* here = getcwd(nullptr, 0);
        if (here == nullptr) return std::nullopt;
        std::string path(here);
        free(here);
        return path;
    }
    std::string path = CurrentRootPath();
    const auto& components = DirectoryOf(currentDrive_);
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) path += '\\';
        path += components[i];
    }
    return path;
}

std::string DosDirectories::CurrentRootPath() const {
    if (currentDrive_ == 0) return "/";
    return std::string(1, currentDrive_) + ":\\";
}
