// Empties a directory depth first, in directory order (a large directory
// in batches, see EntryBatch): every file entry (a symbolic link is one)
// is deleted, every subdirectory is emptied the same way and then removed.
// The log hears of each entry just before it goes; the first failure stops
// the walk, and its outcome tells the caller which failure it was, for the
// caller to report.
//
// The walk goes from open directory to open directory, never follows a
// symbolic link and never enters a mount point (one stops the walk as a
// directory that cannot be removed), so it cannot leave the tree. Its
// levels live on an explicit stack, and only the deepest levels keep their
// directory open, fewer still when the descriptors run out: a level whose
// directory was closed is opened again through ".." of the level below, and
// only if it is still the same directory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/directory_stream.h"
#include "killtree/entry_batch.h"
#include "killtree/file_system_root.h"

// Told of every entry just before the walk removes it.
class RemovalLog {
  public:
    virtual ~RemovalLog() = default;
    virtual void RemovingFile(std::string_view name) = 0;
    virtual void RemovingDirectory(std::string_view name) = 0;
};

enum class WalkEnd {
    Emptied,
    CannotEnter,     // a subdirectory could not be entered (its name given)
    CannotDelete,    // an entry could not be removed
    FileSystemRoot,  // the file system's root, mounted inside the tree (its name given)
};

struct WalkOutcome {
    WalkEnd end = WalkEnd::Emptied;
    std::string name;
};

class TreeWalk {
  public:
    explicit TreeWalk(RemovalLog& log, BatchLimits batches = {});

    // Empties the open directory.
    WalkOutcome EmptyDirectory(int directory);

  private:
    struct Level {
        DirectoryStream stream;  // closed while outside the open window
        dev_t device;
        ino_t inode;
        std::string name;  // its entry name in the level above
        EntryBatch batch;
        bool streamAtTop = true;
        bool readToEnd = false;
        // One batch read from the top held every entry.
        bool listedWhole = false;
        bool removedSincePassStart = false;
    };

    void LoadBatch(Level& level);
    bool LevelDone(Level& level);
    bool HandleEntry(const DirectoryEntry& entry);
    bool EnterSubdirectory(std::string name);
    bool DeleteFileEntry(const char* name);
    bool FinishLevel();
    bool ReopenParentOf(const Level& child);
    UniqueFd OpenBelow(int directory, const char* name);
    bool CloseFarthestOpenLevel();
    void KeepOpenWindow();
    bool Stop(WalkEnd end, std::string name = {});

    RemovalLog& log_;
    BatchLimits batches_;
    std::vector<Level> levels_;
    size_t openWindow_;
    WalkOutcome outcome_;
    FileSystemRoot root_;
};

// The line for a directory that the tools never walk.
inline constexpr std::string_view kFileSystemRootRefusal =
    "Will not remove the root of the file system: ";
