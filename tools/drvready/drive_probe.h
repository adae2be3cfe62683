// drvready's probes: whether the floppy drives A: and B: hold a readable
// disk, reported as its exit code, with the current directory put back.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/dos_directories.h"

enum class DriveState { Ready, NotReady, Error };

// Enters the drive's root: 0 is ready, 152 not ready, anything else an error.
DriveState ProbeDrive(DosDirectories& directories, std::string_view root);

// Exit codes.
inline constexpr uint8_t kNoneReady = 0;
inline constexpr uint8_t kDriveAReady = 1;
inline constexpr uint8_t kDriveBReady = 2;
inline constexpr uint8_t kBothReady = 3;
inline constexpr uint8_t kProbeError = 4;

// Probes A: unless the selection is B, then B: unless the selection is A
// or A: failed, and finally makes the saved directory (the place where the
// tool started) current again: 4 when that fails, whatever the probes found.
uint8_t ProbeFloppyDrives(DosDirectories& directories, char selection,
                          const DosDirectories::Place& savedDirectory);
