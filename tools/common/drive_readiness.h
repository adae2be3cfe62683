// Entering a drive's root is where DOS reads the disk. Here a drive is "not
// ready" (152) when its directory does not exist, or exists, is empty and
// has nothing mounted on it, or the system reports no medium; any other
// failure keeps its own status.
#pragma once

#include <cstdint>
#include <string>

#include "common/unique_fd.h"

// Opens the drive's root directory; 0 when the drive is ready.
uint16_t OpenDriveRoot(const std::string& directory, UniqueFd& root);

// The status of a failed attempt to open or read a drive's root.
uint16_t DriveRootFailureStatus(int error);
