#include "common/mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>

bool IsMountPoint(int directory) {
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx details {};
    if (statx(directory, "", AT_EMPTY_PATH, STATX_INO, &details) == 0 &&
        (details.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (details.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
#endif
    // Older kernels: a mount root lives on another device than its parent,
    // or is its own parent.
    struct stat self {
    }, parent{};
    if (fstat(directory, &self) != 0 || fstatat(directory, "..", &parent, 0) != 0) return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}
