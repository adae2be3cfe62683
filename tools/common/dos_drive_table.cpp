/*
 * Keeps one optional directory for each of the 26 letters, filled from the environment and looked
 * up by letter in either case; an empty slot is a drive that does not exist.
 */
#include "common/dos_drive_table.h"

#include <cstdlib>

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

DosDriveTable DosDriveTable::FromEnvironment() {
    DosDriveTable table;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string variable = std::string("DOS_DRIVE_") + letter;
        // A variable set to an empty string still counts as set: it reaches Map and removes the
        // drive, so an empty DOS_DRIVE_A means no A: rather than the default.
        if (const char* value = std::getenv(variable.c_str())) {
            table.Map(letter, value);
        } else if (letter == 'A') {
            table.Map(letter, "/media/floppy0");
        } else if (letter == 'B') {
            table.Map(letter, "/media/floppy1");
        }
    }
    return table;
}

void DosDriveTable::Map(char letter, std::string directory) {
    if (!IsAsciiLetter(letter)) return;
    auto& slot = directories_[static_cast<size_t>(UpperAscii(letter) - 'A')];
    if (directory.empty()) {
        slot.reset();
    } else {
        slot = std::move(directory);
    }
}

const std::string* DosDriveTable::Directory(char letter) const {
    if (!IsAsciiLetter(letter)) return nullptr;
    const auto& slot = directories_[static_cast<size_t>(UpperAscii(letter) - 'A')];
    // The pointer leads into the table itself, so it must not be used after the letter is mapped
    // again or the table is gone.
    return slot ? &*slot : nullptr;
}

std::optional<char> DrivePrefix(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) return UpperAscii(path[0]);
    return std::nullopt;
}
