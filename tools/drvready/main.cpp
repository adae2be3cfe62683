// drvready: tells a batch file through its exit code whether the floppy
// drives A: and B: hold a readable disk. It prints nothing.
#include <string_view>

#include "common/dos_directories.h"
#include "common/information_options.h"
#include "common/tool_signals.h"
#include "drvready/drive_probe.h"
#include "drvready/selection_letter.h"

namespace {
constexpr std::string_view kUsage =
    "Usage: drvready [A | B]\n"
    "Tests whether the drives A: and B: hold a readable disk and tells it\n"
    "through the exit code only; A or B (either case) tests that drive alone,\n"
    "anything else tests A: and then B:.\n"
    "\n"
    "Drive X: is the directory named by the environment variable DOS_DRIVE_X;\n"
    "A: and B: default to /media/floppy0 and /media/floppy1. A drive is not\n"
    "ready when its directory does not exist, or is empty and has nothing\n"
    "mounted on it, or the system reports no medium.\n"
    "\n"
    "Exit code: 0 no tested drive ready, 1 A: ready, 2 B: ready, 3 both,\n"
    "4 error; 255 after Ctrl-C.\n";
}  // namespace

int main(int argc, char** argv) {
    // Comes before everything else, so that asking for the usage touches no drive and leaves the
    // signal handling as it was.
    if (const auto exitCode = HandleInformationOption(argc, argv, "drvready", kUsage)) {
        return *exitCode;
    }
    // Nothing is printed from here on, so no last words are passed; Ctrl-C ends the tool with 255,
    // apart from the probes' codes 0 to 4.
    InstallToolSignalHandlers();

    DosDirectories directories(DosDriveTable::FromEnvironment());
    // Has to be taken before the first probe, which makes a drive current. At this point none is,
    // so the place holds the starting directory open.
    const DosDirectories::Place saved = directories.CurrentPlace();
    // Without an argument the string is empty and the selection a blank, which tests both drives.
    const char selection = SelectionLetter(FirstArgument(argc, argv));
    return ProbeFloppyDrives(directories, selection, saved);
}
