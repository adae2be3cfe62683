/*
 * Recognises "/" by device and inode number, whatever path led there; if it could not be examined
 * at construction, no directory matches.
 */
#include "killtree/file_system_root.h"

FileSystemRoot::FileSystemRoot() {
    struct stat root {};
    if (stat("/", &root) == 0) {
        known_ = true;
        device_ = root.st_dev;
        inode_ = root.st_ino;
    }
}

bool FileSystemRoot::Is(const struct stat& directory) const {
    return known_ && directory.st_dev == device_ && directory.st_ino == inode_;
}

bool FileSystemRoot::IsOpenDirectory(int fd) const {
    struct stat details {};
    return fstat(fd, &details) == 0 && Is(details);
}
