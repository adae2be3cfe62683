// killtree: removes a directory with every file and subdirectory below it,
// after asking for its name and a confirmation.
#include <unistd.h>

#include <atomic>
#include <string_view>

#include "common/console_input.h"
#include "common/console_line_reader.h"
#include "common/console_writer.h"
#include "common/dos_directories.h"
#include "common/information_options.h"
#include "common/tool_signals.h"
#include "dos/io_status.h"
#include "killtree/named_directory.h"
#include "killtree/removal_report.h"
#include "killtree/tree_walk.h"

namespace {
constexpr std::string_view kUsage =
    "Usage: killtree [--help | --version]\n"
    "Removes a directory with every file and subdirectory below it.\n"
    "\n"
    "killtree asks for the name of the directory and then for a confirmation;\n"
    "only an answer that begins with Y or y confirms. It prints one line for\n"
    "each file and directory that it removes and stops at the first failure.\n"
    "Symbolic links are removed, never followed. A name that begins with a\n"
    "letter and a colon (A:\\OLD) is on a DOS drive; drive X: is the directory\n"
    "named by the environment variable DOS_DRIVE_X (A: and B: default to\n"
    "/media/floppy0 and /media/floppy1).\n"
    "\n"
    "Exit code: 0 when done, refused or stopped at a failure; 255 after Ctrl-C.\n";

// Only the first character counts, upper-cased; an empty answer has none.
bool AnswerConfirms(std::string_view answer) {
    return !answer.empty() && (answer.front() == 'Y' || answer.front() == 'y');
}

void RemoveNamedTree(RemovalReport& report, const ConsoleLine& name) {
    DosDirectories directories(DosDriveTable::FromEnvironment());
    NamedDirectory named;
    // A name longer than a line holds is never cut short: what is left of
    // it would name another directory.
    if (name.cut || named.Enter(directories, name.text) != dosOk) {
        report.CannotEnter(name.text);
        return;
    }
    if (named.Readable()) {
        if (named.IsFileSystemRoot()) {
            report.FileSystemRootRefused(name.text);
            return;
        }
        TreeWalk walk(report);
        const WalkOutcome outcome = walk.EmptyDirectory(named.Fd());
        if (outcome.end != WalkEnd::Emptied) {
            report.WalkEnded(outcome);
            return;
        }
    }
    if (named.StepBack()) report.RemovingDirectory(name.text);
    named.RemoveFromParent(name.text);
}

// The output to keep when Ctrl-C ends the tool.
std::atomic<const ConsoleWriter*> consoleOutput{nullptr};

void WritePendingOutput() {
    if (const ConsoleWriter* out = consoleOutput.load()) out->WritePendingFromHandler();
}
}  // namespace

int main(int argc, char** argv) {
    if (const auto exitCode = HandleInformationOption(argc, argv, "killtree", kUsage)) {
        return *exitCode;
    }
    InstallToolSignalHandlers(WritePendingOutput);
    ConsoleWriter out(STDOUT_FILENO);
    // Nobody is left to read what follows: stop quietly.
    out.SetFailureAction([] { _exit(0); });
    consoleOutput = &out;
    FdByteSource input(STDIN_FILENO);
    ConsoleLineReader console(input);

    out.WritePrompt("Name of directory to remove: ");
    const ConsoleLine name = console.ReadLine();
    out.WritePrompt("Are you sure? (Y/N): ");
    const ConsoleLine answer = console.ReadLine();
    if (AnswerConfirms(answer.text)) {
        RemovalReport report(out);
        RemoveNamedTree(report, name);
    }
    out.Flush();
    consoleOutput = nullptr;
    return 0;
}
