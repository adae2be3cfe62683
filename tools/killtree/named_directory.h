// The directory named at the prompt: entered by its name as typed, stepped
// out of once it is empty, then removed. The directory removed at the end is
// the one that was entered first, found again in its parent by device and
// inode, so that names such as OLD/SUB or OLD/SUB/.. remove what the walk
// emptied and nothing else.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "common/dos_directories.h"
#include "common/unique_fd.h"

class NamedDirectory {
  public:
    // Enters the directory; returns the I/O status of doing so. "X:" alone
    // enters its drive's current directory without reading it: when it
    // then cannot be read, it is entered but not Readable().
    uint16_t Enter(DosDirectories& directories, const std::string& name);

    bool Readable() const { return directory_.Valid(); }
    int Fd() const { return directory_.Get(); }
    bool IsFileSystemRoot() const;
    // Steps up to the parent. Fails at a drive's root, which has none.
    bool StepBack();
    // Removes the entered directory from its parent; the outcome is not
    // reported. A name whose last component is "." designates the current
    // directory, which is never removed.
    void RemoveFromParent(const std::string& name);

  private:
    bool IsEnteredDirectory(const char* entryName) const;

    UniqueFd directory_;
    UniqueFd parent_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool atDriveRoot_ = false;
};
