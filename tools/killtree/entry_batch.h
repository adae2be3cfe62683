// The entries of a directory that the walk has read and not yet handled:
// the whole directory when it is small, a bounded share of a large one, so
// that memory stays small however many entries a directory holds. They are
// handed out in directory order, as they were read. (Inode order saved 7 %
// of the wall time on a million files in one directory on ext4: too little
// to depart from the order the system gives.)
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/directory_stream.h"

struct BatchLimits {
    size_t mostEntries = 131072;
    size_t mostNameBytes = 4 * 1024 * 1024;
};

class EntryBatch {
  public:
    explicit EntryBatch(BatchLimits limits = {}) : limits_(limits) {}

    // Replaces the batch by the stream's next entries, "." and ".." left
    // out. True when the stream has reached the end of the directory (or
    // failed to read on), false when the batch is full.
    bool Load(DirectoryStream& stream);
    // The next entry in the batch's order; its name stays valid until the
    // next Load().
    bool Next(DirectoryEntry& entry);

  private:
    struct Item {
        ino_t inode;
        uint32_t nameAt;  // in names_, ended by a zero byte
        unsigned char type;
    };

    BatchLimits limits_;
    std::vector<Item> items_;
    std::string names_;
    size_t next_ = 0;
};
