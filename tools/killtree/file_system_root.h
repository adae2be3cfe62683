// The root of the file system as this process sees it. killtree never
// walks it, whether it is named at the prompt, reached through a name such
// as "/tmp/.." or met again below the tree as a bind mount.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

class FileSystemRoot {
  public:
    // Takes the identity of "/" once; a walk compares every directory it
    // enters against it.
    FileSystemRoot();

    bool Is(const struct stat& directory) const;
    // False when the descriptor cannot be examined.
    bool IsOpenDirectory(int fd) const;

  private:
    bool known_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
