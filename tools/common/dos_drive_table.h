// The DOS drives of the tools: drive X: is the directory named by the
// environment variable DOS_DRIVE_X. A: and B: are the usual floppy mount
// points while their variable is unset; any other unset or empty variable
// means there is no such drive.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class DosDriveTable {
  public:
    // A table without drives.
    DosDriveTable() = default;
    static DosDriveTable FromEnvironment();

    // An empty directory removes the drive.
    void Map(char letter, std::string directory);
    // The drive's directory, or nullptr when the drive does not exist.
    const std::string* Directory(char letter) const;

  private:
    std::array<std::optional<std::string>, 26> directories_;
};

// The upper-case letter of a path that begins with a letter and ":".
std::optional<char> DrivePrefix(std::string_view path);
