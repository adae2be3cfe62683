/*
 * Reads a share of a directory and hands it out entry by entry. Names lie back to back in one
 * string and are kept as offsets, since the string may move while it grows.
 */
#include "killtree/entry_batch.h"

#include <cstring>

namespace {
// The longest name, with its zero byte.
constexpr size_t kLongestName = 256;
}  // namespace

bool EntryBatch::Load(DirectoryStream& stream) {
    items_.clear();
    names_.clear();
    next_ = 0;
    bool ended = false;
    DirectoryEntry entry{};
    // Room for the longest name is checked before reading, because an entry taken from the stream
    // cannot be put back.
    while (items_.size() < limits_.mostEntries &&
           names_.size() + kLongestName <= limits_.mostNameBytes) {
        if (!stream.Next(entry)) {
            ended = true;
            break;
        }
        if (IsDotOrDotDot(entry.name)) continue;
        items_.push_back({entry.inode, static_cast<uint32_t>(names_.size()), entry.type});
        names_.append(entry.name, std::strlen(entry.name) + 1);
    }
    return ended;
}

bool EntryBatch::Next(DirectoryEntry& entry) {
    if (next_ >= items_.size()) return false;
    const Item& item = items_[next_++];
    entry = {names_.data() + item.nameAt, item.type, item.inode};
    return true;
}
