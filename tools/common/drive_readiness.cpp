#include "common/drive_readiness.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/directory_stream.h"
#include "common/mount_point.h"
#include "dos/io_status.h"

uint16_t DriveRootFailureStatus(int error) {
    switch (error) {
        case ENOENT:
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
            return dosDriveNotReady;
        default:
            return DosStatusFromErrno(error);
    }
}

namespace {
// 0 when the directory holds an entry, 152 when it is empty, else the
// status of the failed read.
uint16_t EntriesStatus(int directory) {
    // A descriptor of its own, so that the caller's read position stays put.
    UniqueFd copy(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!copy.Valid()) return DriveRootFailureStatus(errno);
    DirectoryStream stream(std::move(copy));
    if (!stream.Open()) return DriveRootFailureStatus(errno);
    DirectoryEntry entry{};
    errno = 0;
    while (stream.Next(entry)) {
        if (!IsDotOrDotDot(entry.name)) return dosOk;
    }
    return errno != 0 ? DriveRootFailureStatus(errno) : dosDriveNotReady;
}
}  // namespace

uint16_t OpenDriveRoot(const std::string& directory, UniqueFd& root) {
    // The drive's own directory may be a link (a mapping is configuration).
    UniqueFd opened(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.Valid()) return DriveRootFailureStatus(errno);
    if (!IsMountPoint(opened.Get())) {
        const uint16_t status = EntriesStatus(opened.Get());
        if (status != dosOk) return status;
    }
    root = std::move(opened);
    return dosOk;
}
