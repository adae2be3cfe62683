// Follows the drvready tip from the listing export to a run of its shell
// script: Alt-F's file is cut at "#!/bin/sh", the carriage returns are
// taken out with the tip's own command, and the script runs under sh
// against a stand-in drvready for every exit code the tip lists.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "scratch_folder.h"
#include "tips/listing_export.h"
#include "tips/tip_viewer.h"

namespace {

namespace fs = std::filesystem;

// The commands as the tip prints them, indented as an example.
constexpr const char* kStripCommand = "sed -i 's/\\r$//' tofloppy";
// The same strings are searched for in the tip and run under sh, so what is tested is exactly what
// the reader is told to type.
constexpr const char* kChmodCommand = "chmod +x tofloppy";
constexpr const char* kRunCommand = "./tofloppy report.txt";

fs::path SourceTipDirectory() {
    if (const char* source = std::getenv("TIPSTREAM_SOURCE"); source && *source)
        return fs::path(source) / "tips";
    // Unlike a path to the tip folder, this macro names the source root, so "tips" is added in
    // both cases.
    return fs::path(TIPSTREAM_SOURCE_DIR) / "tips";
}

// Gives an empty string for a file that cannot be opened. The drive checks rely on this to read a
// missing copy as "".
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before a later command reads or runs it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Quotes a path for sh.
std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A scratch folder that is the current directory while the test runs.
class CurrentScratchFolder {
  public:
    fs::path Path() const { return folder_.Path(); }

  private:
    // Must stay declared before here_, whose initialiser calls folder_.Path(). Destruction runs
    // the other way round, with here_ first.
    ScratchFolder folder_{"tipstream-tofloppy"};
    CurrentDirectoryChange here_{folder_.Path()};
};

struct RunResult {
    // Stays -1 when the shell could not be started or did not exit normally, so it matches no real
    // exit code.
    int exitCode = -1;
    std::string errors;
};

// Runs command under sh in dir, with only the stand-in folder and the
// system's own folders on PATH and the two floppy drives mapped into dir.
RunResult RunInScratch(const fs::path& dir, const std::string& command) {
    const std::string line = "cd " + Quoted(dir) + " && env -i PATH=" + Quoted(dir / "bin") +
                             ":/usr/bin:/bin DOS_DRIVE_A=" + Quoted(dir / "a") +
                             " DOS_DRIVE_B=" + Quoted(dir / "b") + " sh -c " + Quoted(command) +
                             " >/dev/null 2>" + Quoted(dir / "errors");
    const int status = std::system(line.c_str());
    RunResult result;
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.errors = ReadFile(dir / "errors");
    return result;
}

// May be called again in the same folder: the file is overwritten, so the next run gets the new
// exit code.
void InstallStandInDrvready(const fs::path& dir, int exitCode) {
    fs::create_directories(dir / "bin");
    const fs::path standIn = dir / "bin" / "drvready";
    WriteFile(standIn, "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
    fs::permissions(standIn, fs::perms::owner_all);
}

class TofloppyScript : public testing::Test {
  protected:
    void SetUp() override {
        // The scratch folder is already current by now, because members are built before SetUp. A
        // relative TIPSTREAM_SOURCE would therefore be looked up from there.
        tipText_ = ReadFile(SourceTipDirectory() / "TSUTL005.TIP");
        ASSERT_FALSE(tipText_.empty()) << "cannot read TSUTL005.TIP";
        fs::copy_file(SourceTipDirectory() / "TSUTL005.TIP", scratch_.Path() / "TSUTL005.TIP");
        TTipViewer viewer(TRect(0, 0, 61, 21), nullptr, nullptr, "TSUTL005");
        ASSERT_TRUE(viewer.Loaded);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on an
        // exported file.
        ASSERT_TRUE(WriteListing((scratch_.Path() / "tofloppy.all").string(), viewer));
        exported_ = ReadFile(scratch_.Path() / "tofloppy.all");
    }

    // Cuts the exported file where the tip says and saves the script half.
    void SaveScriptHalf() {
        // The first "#!/bin/sh" is the cut. The script half keeps its carriage returns here; a
        // test that needs it to run must apply kStripCommand next.
        const std::size_t start = exported_.find("#!/bin/sh");
        ASSERT_NE(start, std::string::npos);
        batchHalf_ = exported_.substr(0, start);
        WriteFile(scratch_.Path() / "tofloppy", exported_.substr(start));
    }

    CurrentScratchFolder scratch_;
    std::string tipText_;
    std::string exported_;
    std::string batchHalf_;
};

TEST_F(TofloppyScript, TheTipPrintsTheStepsAsIndentedCommands) {
    for (const char* command : {kStripCommand, kChmodCommand, kRunCommand})
        EXPECT_NE(tipText_.find("\r\n    " + std::string(command) + "\r\n"), std::string::npos)
            << "the tip does not show: " << command;
}

TEST_F(TofloppyScript, TheCutLeavesTheBatchFileEndingAtItsEndLabel) {
    SaveScriptHalf();
    EXPECT_EQ(batchHalf_.rfind("@ECHO OFF\r\n", 0), 0u);
    EXPECT_TRUE(batchHalf_.ends_with("\r\n:END\r\n")) << batchHalf_;
}

TEST_F(TofloppyScript, WithoutTheStripStepTheScriptCannotRun) {
    SaveScriptHalf();
    InstallStandInDrvready(scratch_.Path(), 1);
    WriteFile(scratch_.Path() / "report.txt", "quarterly figures\n");
    // The folder exists so that the missing copy below cannot be put down to a missing drive. Code
    // 1 leads to a copy on "a" once the script has been stripped.
    fs::create_directories(scratch_.Path() / "a");
    // Started through sh, the script needs neither its execute bit nor its first line, so the
    // failure comes from the carriage returns in its body.
    EXPECT_NE(RunInScratch(scratch_.Path(), "sh tofloppy report.txt").exitCode, 0);
    EXPECT_FALSE(fs::exists(scratch_.Path() / "a" / "report.txt"));
}

TEST_F(TofloppyScript, EachExitCodeOfDrvreadyLeadsToItsBranch) {
    SaveScriptHalf();
    ASSERT_EQ(RunInScratch(scratch_.Path(), kStripCommand).exitCode, 0);
    ASSERT_EQ(ReadFile(scratch_.Path() / "tofloppy").find('\r'), std::string::npos);
    ASSERT_EQ(RunInScratch(scratch_.Path(), kChmodCommand).exitCode, 0);

    // Codes 1 and 3 both copy to "a" alone, and 7 shows that a code without a branch of its own is
    // named in the message.
    struct Case {
        int drvreadyCode;
        int scriptCode;
        const char* copiedTo;  // "a", "b" or nothing
        const char* message;   // part of what goes to standard error
    } cases[] = {
        {0, 1, nullptr, "Neither A: nor B: holds a disk."},
        {1, 0, "a", ""},
        {2, 0, "b", ""},
        {3, 0, "a", ""},
        {4, 1, nullptr, "No such drive, or its disk is unreadable."},
        {255, 1, nullptr, "Stopped."},
        {7, 1, nullptr, "drvready failed (7)."},
    };
    const std::string contents = "quarterly figures\n";
    for (const Case& c : cases) {
        SCOPED_TRACE("drvready exits with " + std::to_string(c.drvreadyCode));
        const fs::path& dir = scratch_.Path();
        // Both drives are emptied for each case; otherwise the copy left by code 1 would still be
        // there for code 3 and hide a missing one.
        for (const char* drive : {"a", "b"}) {
            fs::remove_all(dir / drive);
            fs::create_directories(dir / drive);
        }
        InstallStandInDrvready(dir, c.drvreadyCode);
        WriteFile(dir / "report.txt", contents);

        const RunResult run = RunInScratch(dir, kRunCommand);
        EXPECT_EQ(run.exitCode, c.scriptCode);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // Searching for an empty message succeeds on any text, so the successful cases need this
        // second check that nothing was printed.
        if (!*c.message) {
            EXPECT_EQ(run.errors, "");
        }
        for (const char* drive : {"a", "b"}) {
            // The null test comes first because a std::string must not be built from a null
            // pointer.
            const bool expected = c.copiedTo && std::string(c.copiedTo) == drive;
            EXPECT_EQ(ReadFile(dir / drive / "report.txt"), expected ? contents : "")
                << "drive " << drive;
        }
    }
}

TEST_F(TofloppyScript, WithoutOneExistingFileItShowsItsUsage) {
    SaveScriptHalf();
    ASSERT_EQ(RunInScratch(scratch_.Path(), kStripCommand).exitCode, 0);
    InstallStandInDrvready(scratch_.Path(), 1);
    for (const char* command : {"sh tofloppy", "sh tofloppy missing.txt"}) {
        SCOPED_TRACE(command);
        const RunResult run = RunInScratch(scratch_.Path(), command);
        // 2 sets a usage error apart from the 0 and 1 that the script returns after asking
        // drvready.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("usage: tofloppy FILE"), std::string::npos) << run.errors;
    }
}

}  // namespace
