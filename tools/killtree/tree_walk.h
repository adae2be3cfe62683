// Empties a directory depth first, in directory order: every file entry (a
// symbolic link is one) is deleted after its "Removing file: " line; every
// subdirectory is emptied the same way, then removed after its "Removing "
// line. The first failure stops the walk after its message.
//
// The walk goes from open directory to open directory and never follows a
// symbolic link, so it cannot leave the tree. Its levels live on an explicit
// stack, and only the deepest levels keep their directory open: a level
// whose directory was closed is opened again through ".." of the level
// below, and only if it is still the same directory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/console_writer.h"
#include "common/directory_stream.h"
#include "killtree/file_system_root.h"

class TreeWalk {
  public:
    explicit TreeWalk(ConsoleWriter& out);

    // Empties the open directory. False when the walk stopped at a failure.
    bool EmptyDirectory(int directory);

  private:
    struct Level {
        DirectoryStream stream;  // closed while outside the open window
        dev_t device;
        ino_t inode;
        std::string name;  // its entry name in the level above
        bool removedSincePassStart = false;
    };

    bool HandleEntry(const DirectoryEntry& entry);
    bool EnterSubdirectory(std::string name);
    bool DeleteFileEntry(const char* name);
    bool FinishLevel();
    bool ReopenParentOf(const Level& child);
    void KeepOpenWindow();
    bool Stop(std::string_view message, std::string_view name = {});

    ConsoleWriter& out_;
    std::vector<Level> levels_;
    size_t openWindow_;
    FileSystemRoot root_;
};

// The line for a directory that the tools never walk.
inline constexpr std::string_view kFileSystemRootRefusal =
    "Will not remove the root of the file system: ";
