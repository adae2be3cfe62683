/*
 * Tests drives by entering their roots through DosDirectories and combines the outcomes into one
 * exit code. Each probe moves the current drive and directory, so the saved place is restored
 * last, after failed probes too.
 */
#include "drvready/drive_probe.h"

#include "dos/io_status.h"

DriveState ProbeDrive(DosDirectories& directories, std::string_view root) {
    const uint16_t status = directories.ChangeDirectory(root);
    if (status == dosOk) return DriveState::Ready;
    if (status == dosDriveNotReady) return DriveState::NotReady;
    return DriveState::Error;
}

uint8_t ProbeFloppyDrives(DosDirectories& directories, char selection,
                          const DosDirectories::Place& savedDirectory) {
    uint8_t result = kNoneReady;
    // Only the other drive's letter rules a probe out, so a blank or any unknown character tests
    // both.
    if (selection != 'B') {
        switch (ProbeDrive(directories, "A:\\")) {
            case DriveState::Ready:
                result = kDriveAReady;
                break;
            case DriveState::NotReady:
                break;
            case DriveState::Error:
                result = kProbeError;
                break;
        }
    }
    if (selection != 'A' && result != kProbeError) {
        switch (ProbeDrive(directories, "B:\\")) {
            case DriveState::Ready:
                // Added to what A: left: 0 + 2 = 2 for B: alone, 1 + 2 = 3 for both.
                result += kDriveBReady;
                break;
            case DriveState::NotReady:
                break;
            case DriveState::Error:
                result = kProbeError;
                break;
        }
    }
    if (directories.ReturnTo(savedDirectory) != dosOk) result = kProbeError;
    return result;
}
