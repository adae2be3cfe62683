// The current drive and the current directory of every drive, kept by the
// tool itself as DOS keeps them. A tool starts on the plain file system (no
// drive letter) in the directory it was started in, with every drive at its
// root. Names without a drive letter are POSIX paths; after "X:" both "\"
// and "/" separate the components, and a symbolic link inside a drive is
// never followed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_drive_table.h"
#include "common/unique_fd.h"

class DosDirectories {
  public:
    explicit DosDirectories(DosDriveTable drives);

    // Changes the current directory, drive included, and returns the I/O
    // status. A path on another drive makes that drive current first; it
    // stays current even when the directory change then fails. "X:" alone
    // only selects the drive, without reading it.
    uint16_t ChangeDirectory(std::string_view path);

    // Opens the current directory of the current drive (reading the drive
    // when it has not been entered yet); a descriptor of its own each time.
    uint16_t OpenCurrentDirectory(UniqueFd& directory) const;

    // The current drive's letter; 0 on the plain file system.
    char CurrentDrive() const { return currentDrive_; }
    // True when the current directory is the root of the current drive.
    bool AtDriveRoot() const;
    // The current directory in the form ChangeDirectory takes back: "A:\"
    // followed by the path on the drive, or a POSIX path. Empty when the
    // system cannot tell the plain file system's directory.
    std::optional<std::string> CurrentPath() const;
    // The root of the current drive: "A:\", or "/".
    std::string CurrentRootPath() const;

    using Components = std::vector<std::string>;

    // The current drive and directory, kept to be made current again. On
    // the plain file system the directory is held open (without the right
    // to read it), so going back works whatever its permissions and the
    // length of its path.
    struct Place {
        char drive = 0;
        Components components;  // on a drive
        UniqueFd directory;     // on the plain file system; invalid: its root
    };
    Place CurrentPlace() const;
    // Makes the place current again; the I/O status.
    uint16_t ReturnTo(const Place& place);

  private:
    uint16_t EnterOnDrive(char letter, std::string_view path);
    uint16_t EnterComponents(char letter, Components components);
    uint16_t EnterOnFileSystem(std::string_view path);
    uint16_t OpenOnDrive(char letter, const Components& components, UniqueFd& directory) const;
    Components& DirectoryOf(char letter);
    const Components& DirectoryOf(char letter) const;

    DosDriveTable drives_;
    char currentDrive_ = 0;
    std::array<Components, 26> driveDirectories_;
    // The current directory as last entered; invalid until it is.
    UniqueFd current_;
};
