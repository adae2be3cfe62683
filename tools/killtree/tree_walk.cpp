#include "killtree/tree_walk.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/mount_point.h"

namespace {
constexpr int kOpenDirectory = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// How many levels keep their directory open: enough for speed, and well
// within the descriptor limit so that a tree thousands of levels deep does
// not run out of them.
size_t OpenWindowSize() {
    rlimit limit{};
    rlim_t available = 64;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        available = limit.rlim_cur;
    } else {
        available = 1024;
    }
    return static_cast<size_t>(std::clamp<rlim_t>(available / 2, 4, 256));
}

// The owner's write bit has no say in whether a file can be unlinked here,
// so making the file writable only shows when the deletion has failed; it
// is done then, with the same result and no extra system call for every
// file. A file with other links keeps its mode, since they may lie outside
// the tree.
void GiveOwnerWritePermission(int directory, const char* name) {
    struct stat details {};
    if (fstatat(directory, name, &details, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISREG(details.st_mode) || details.st_nlink != 1 || (details.st_mode & S_IWUSR) != 0) {
        return;
    }
    fchmodat(directory, name, (details.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}
}  // namespace

TreeWalk::TreeWalk(RemovalLog& log, BatchLimits batches)
    : log_(log), batches_(batches), openWindow_(OpenWindowSize()) {}

bool TreeWalk::Stop(WalkEnd end, std::string name) {
    outcome_ = {end, std::move(name)};
    levels_.clear();
    return false;
}

WalkOutcome TreeWalk::EmptyDirectory(int directory) {
    outcome_ = {};
    levels_.clear();
    UniqueFd own(openat(directory, ".", kOpenDirectory));
    struct stat details {};
    if (!own.Valid() || fstat(own.Get(), &details) != 0) {
        Stop(WalkEnd::CannotDelete);
        return outcome_;
    }
    levels_.push_back({DirectoryStream(std::move(own)),
                       details.st_dev,
                       details.st_ino,
                       {},
                       EntryBatch(batches_)});

    while (!levels_.empty()) {
        Level& level = levels_.back();
        DirectoryEntry entry{};
        if (level.batch.Next(entry)) {
            HandleEntry(entry);
        } else if (!level.readToEnd) {
            LoadBatch(level);
        } else if (LevelDone(level)) {
            if (levels_.size() == 1) break;
            FinishLevel();
        }
    }
    return outcome_;
}

void TreeWalk::LoadBatch(Level& level) {
    const bool fromTop = level.streamAtTop;
    level.streamAtTop = false;
    level.readToEnd = level.batch.Load(level.stream);
    level.listedWhole = fromTop && level.readToEnd;
}

bool TreeWalk::LevelDone(Level& level) {
    // A directory read in one batch was listed whole before any of it was
    // removed. One read in several batches had entries removed between
    // them, which may have hidden others: then one more pass after a pass
    // that removed something makes sure none was missed.
    if (level.listedWhole || !level.removedSincePassStart) return true;
    level.removedSincePassStart = false;
    level.stream.Rewind();
    level.streamAtTop = true;
    level.readToEnd = false;
    return false;
}

bool TreeWalk::HandleEntry(const DirectoryEntry& entry) {
    if (IsDotOrDotDot(entry.name)) return true;
    bool isDirectory = entry.type == DT_DIR;
    if (entry.type == DT_UNKNOWN) {
        struct stat details {};
        isDirectory =
            fstatat(levels_.back().stream.Fd(), entry.name, &details, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(details.st_mode);
    }
    if (isDirectory) return EnterSubdirectory(entry.name);
    return DeleteFileEntry(entry.name);
}

bool TreeWalk::DeleteFileEntry(const char* name) {
    Level& level = levels_.back();
    log_.RemovingFile(name);
    if (unlinkat(level.stream.Fd(), name, 0) != 0) {
        GiveOwnerWritePermission(level.stream.Fd(), name);
        return Stop(WalkEnd::CannotDelete);
    }
    level.removedSincePassStart = true;
    return true;
}

bool TreeWalk::EnterSubdirectory(std::string name) {
    UniqueFd subdirectory = OpenBelow(levels_.back().stream.Fd(), name.c_str());
    struct stat details {};
    if (!subdirectory.Valid() || fstat(subdirectory.Get(), &details) != 0) {
        return Stop(WalkEnd::CannotEnter, std::move(name));
    }
    // A bind mount of the whole file system inside the tree.
    if (root_.Is(details)) {
        return Stop(WalkEnd::FileSystemRoot, std::move(name));
    }
    // Another file system mounted inside the tree (or a folder bound there)
    // is not the tree's: it is an entry that cannot be removed.
    if (IsMountPoint(subdirectory.Get())) {
        log_.RemovingDirectory(name);
        return Stop(WalkEnd::CannotDelete);
    }
    KeepOpenWindow();
    levels_.push_back({DirectoryStream(std::move(subdirectory)), details.st_dev, details.st_ino,
                       std::move(name), EntryBatch(batches_)});
    return true;
}

void TreeWalk::KeepOpenWindow() {
    if (levels_.size() >= openWindow_) levels_[levels_.size() - openWindow_].stream.Close();
}

UniqueFd TreeWalk::OpenBelow(int directory, const char* name) {
    UniqueFd opened(openat(directory, name, kOpenDirectory));
    // Out of descriptors: give one back and keep fewer levels open from now on.
    while (!opened.Valid() && (errno == EMFILE || errno == ENFILE) && CloseFarthestOpenLevel()) {
        opened.Reset(openat(directory, name, kOpenDirectory));
    }
    return opened;
}

bool TreeWalk::CloseFarthestOpenLevel() {
    // The deepest level is the one being read; the open levels are the
    // ones just above it.
    for (size_t i = 0; i + 1 < levels_.size(); ++i) {
        if (!levels_[i].stream.Open()) continue;
        levels_[i].stream.Close();
        // The levels from i down were one too many to open another.
        openWindow_ = levels_.size() - i - 1;
        return true;
    }
    return false;
}

bool TreeWalk::ReopenParentOf(const Level& child) {
    Level& parent = levels_.back();
    UniqueFd reopened(openat(child.stream.Fd(), "..", kOpenDirectory));
    struct stat details {};
    if (!reopened.Valid() || fstat(reopened.Get(), &details) != 0 ||
        details.st_dev != parent.device || details.st_ino != parent.inode) {
        return false;
    }
    // Its read position is gone; every entry read before its batch has
    // been deleted, so once the batch is done reading starts again from
    // the top.
    parent.stream = DirectoryStream(std::move(reopened));
    parent.streamAtTop = true;
    parent.readToEnd = false;
    return true;
}

bool TreeWalk::FinishLevel() {
    Level child = std::move(levels_.back());
    levels_.pop_back();
    // The step back up: without it the subdirectory cannot be removed.
    if (!levels_.back().stream.Open() && !ReopenParentOf(child)) {
        return Stop(WalkEnd::CannotDelete);
    }
    child.stream.Close();
    Level& parent = levels_.back();
    log_.RemovingDirectory(child.name);
    if (unlinkat(parent.stream.Fd(), child.name.c_str(), AT_REMOVEDIR) != 0) {
        return Stop(WalkEnd::CannotDelete);
    }
    parent.removedSincePassStart = true;
    return true;
}
