// drvready's probes: whether the floppy drives A: and B: hold a readable
// disk, reported as its exit code, with the current directory put back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dos_directories.h"

enum class DriveState { Ready, NotReady, Error };

// Enters the drive's root: 0 is ready, 152 not ready, anything else an error.
DriveState ProbeDrive(DosDirectories& directories, std::string_view root);

// The current directory of the current drive, or that drive's root when
// the system cannot tell it.
std::string SavedDirectory(const DosDirectories& directories);

// Exit codes.
inline constexpr uint8_t kNoneReady = 0;
inline constexpr uint8_t kDriveAReady = 1;
inline constexpr uint8_t kDriveBReady = 2;
inline constexpr uint8_t kBothReady = 3;
inline constexpr uint8_t kProbeError = 4;

// Probes A: unless the selection is B, then B: unless the selection is A
// or A: failed, and finally makes the saved directory current again (4
// when that fails, whatever the probes found).
uint8_t ProbeFloppyDrives(DosDirectories& directories, char selection,
                          const std::string& savedDirectory);
