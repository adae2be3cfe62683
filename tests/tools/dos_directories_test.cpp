/*
 * Maps drive letters to directories of a scratch tree and walks DosDirectories through drive paths
 * and plain paths, checking the status, the current drive and the current path after each move.
 * There are two kinds of current place: on a drive, where the process's working directory is left
 * alone, and in the plain file system, where it moves along. The fixture therefore remembers the
 * working directory and goes back to it. The last tests cover the drive table: how it is filled
 * from environment variables and what counts as a drive prefix.
 */
#include "common/dos_directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/directory_stream.h"
#include "dos/io_status.h"
#include "scratch_folder.h"

namespace {

class DosDirectoriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        started_ = WorkingDirectory();
        tree.Dir("a/SUB/DEEP");
        tree.Dir("b/X");
        tree.File("b/X/f");
        tree.Dir("empty");
        tree.File("plain");
        tree.Dir("work/dir");
        // Both links lead to directories that exist, so a path that fails on one fails because it
        // is a link and not because its target is missing.
        ASSERT_EQ(symlink(tree.Path("a/SUB").c_str(), tree.Path("a/LINK").c_str()), 0);
        ASSERT_EQ(symlink("dir", tree.Path("work/link").c_str()), 0);
        drives.Map('A', tree.Path("a"));
        drives.Map('B', tree.Path("b"));
        drives.Map('E', tree.Path("empty"));
        drives.Map('F', tree.Path("plain"));
        // This directory is never created: the drive is known but has no disk in it.
        drives.Map('M', tree.Path("missing"));
        ASSERT_EQ(chdir(tree.Path("work").c_str()), 0);
    }
    // Runs before the members are destroyed, so the process is out of the tree when `tree` goes.
    void TearDown() override { EXPECT_EQ(chdir(started_.c_str()), 0); }

    ScratchFolder tree;
    DosDriveTable drives;
    std::string started_;
};

TEST_F(DosDirectoriesTest, ADriveLetterAloneSelectsTheDriveWithoutReadingIt) {
    DosDirectories dirs(drives);
    // Succeeds although M: has no directory, since a letter with nothing after the colon only
    // selects. Lower case is accepted and reported as 'M'.
    EXPECT_EQ(dirs.ChangeDirectory("m:"), dosOk);
    EXPECT_EQ(dirs.CurrentDrive(), 'M');
    EXPECT_EQ(dirs.CurrentPath(), "M:\\");
    // Entering it reads it: not ready, and the drive stays current.
    EXPECT_EQ(dirs.ChangeDirectory("M:\\"), dosDriveNotReady);
    EXPECT_EQ(dirs.CurrentDrive(), 'M');
    UniqueFd current;
    EXPECT_EQ(dirs.OpenCurrentDirectory(current), dosDriveNotReady);
}

TEST_F(DosDirectoriesTest, FailuresThatSelectNoDriveChangeNothing) {
    DosDirectories dirs(drives);
    // Plain names are looked up in "work", which holds just "dir" and "link". The last path has a
    // NUL after "dir": cut off there it would name a real directory, so it must be refused as a
    // whole.
    for (const std::string& path :
         std::vector<std::string>{"", "Q:\\X", "q:", "plain", "missing", "link", "dir/../nope",
                                  std::string("dir\0x", 5)}) {
        SCOPED_TRACE(path);
        EXPECT_NE(dirs.ChangeDirectory(path), dosOk);
        // 0 means that no drive is current.
        EXPECT_EQ(dirs.CurrentDrive(), 0);
        EXPECT_EQ(WorkingDirectory(), tree.Path("work"));
    }
    EXPECT_EQ(dirs.ChangeDirectory("Q:\\X"), dosInvalidDrive);
    // The slash at the end asks for a directory, and "plain" is a file.
    EXPECT_EQ(dirs.ChangeDirectory(tree.Path("plain") + "/"), dosPathNotFound);
}

TEST_F(DosDirectoriesTest, EnteringADriveRootTellsItsReadiness) {
    struct Case {
        std::string path;
        uint16_t status;
    };
    // E: exists but is empty with nothing mounted on it, which counts as no disk. F: leads to a
    // file, so there is something there but not a directory. For M:\SUB the missing root decides,
    // before SUB is looked for.
    for (const Case& c : {Case{"A:\\", dosOk}, Case{"B:/", dosOk}, Case{"E:\\", dosDriveNotReady},
                          Case{"M:\\", dosDriveNotReady}, Case{"F:\\", dosPathNotFound},
                          Case{"M:\\SUB", dosDriveNotReady}}) {
        SCOPED_TRACE(c.path);
        DosDirectories dirs(drives);
        EXPECT_EQ(dirs.ChangeDirectory(c.path), c.status);
        // The drive named in the path becomes current even when entering it fails.
        EXPECT_EQ(dirs.CurrentDrive(), c.path[0]);
    }
}

TEST_F(DosDirectoriesTest, PathsOnADriveAreFoldedBelowItsRoot) {
    DosDirectories dirs(drives);
    struct Step {
        std::string path;
        uint16_t status;
        std::string current;  // afterwards
    };
    // The steps build on each other, so their order matters. A failed step leaves the current path
    // as it was, and going above the root is a failure: from A:\SUB, "..\.." does not stop at A:\.
    // After B:\X, "A:" leads back to A:\SUB\DEEP, the last place on that drive.
    const Step steps[] = {
        {"A:\\SUB\\DEEP", dosOk, "A:\\SUB\\DEEP"},
        {"A:..", dosOk, "A:\\SUB"},
        {"..\\..", dosPathNotFound, "A:\\SUB"},
        {"DEEP", dosOk, "A:\\SUB\\DEEP"},
        {"\\", dosOk, "A:\\"},
        {"a:/SUB/./DEEP/", dosOk, "A:\\SUB\\DEEP"},
        {"A:\\LINK", dosPathNotFound, "A:\\SUB\\DEEP"},  // a link on a drive is never followed
        {"A:\\NOPE", dosPathNotFound, "A:\\SUB\\DEEP"},
        {"B:\\X", dosOk, "B:\\X"},
        {"B:\\NOPE", dosPathNotFound, "B:\\X"},
        {"A:", dosOk, "A:\\SUB\\DEEP"},  // each drive keeps its own directory
        {"\\SUB\\..", dosOk, "A:\\"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        EXPECT_EQ(dirs.ChangeDirectory(step.path), step.status);
        EXPECT_EQ(dirs.CurrentPath(), step.current);
    }
    EXPECT_TRUE(dirs.AtDriveRoot());
    // The process stays where the plain file system was left.
    EXPECT_EQ(WorkingDirectory(), tree.Path("work"));
}

TEST_F(DosDirectoriesTest, PlainPathsAreFileSystemPaths) {
    DosDirectories dirs(drives);
    // In the plain file system a successful change also moves the process.
    EXPECT_EQ(dirs.ChangeDirectory("dir/"), dosOk);
    EXPECT_EQ(WorkingDirectory(), tree.Path("work/dir"));
    EXPECT_EQ(dirs.CurrentPath(), tree.Path("work/dir"));
    EXPECT_FALSE(dirs.AtDriveRoot());

    EXPECT_EQ(dirs.ChangeDirectory("B:\\X"), dosOk);
    // Relative names now go to the drive; an absolute one leaves it.
    EXPECT_EQ(dirs.ChangeDirectory(".."), dosOk);
    EXPECT_EQ(dirs.CurrentPath(), "B:\\");
    // A path with a leading slash leaves the drive, while the leading backslash in the steps above
    // stays on it.
    EXPECT_EQ(dirs.ChangeDirectory(tree.Path("a/SUB")), dosOk);
    EXPECT_EQ(dirs.CurrentDrive(), 0);
    EXPECT_EQ(WorkingDirectory(), tree.Path("a/SUB"));
    EXPECT_EQ(dirs.CurrentRootPath(), "/");
}

TEST_F(DosDirectoriesTest, TheCurrentDirectoryOpensAsItWasEntered) {
    DosDirectories dirs(drives);
    // Takes over the descriptor and lists its entries apart from the two dots. The stream closes
    // it on return, so each call needs a newly opened one.
    const auto names = [](UniqueFd fd) {
        std::vector<std::string> found;
        DirectoryStream stream(std::move(fd));
        DirectoryEntry entry{};
        while (stream.Next(entry)) {
            if (!IsDotOrDotDot(entry.name)) found.emplace_back(entry.name);
        }
        return found;
    };
    UniqueFd current;
    ASSERT_EQ(dirs.OpenCurrentDirectory(current), dosOk);
    EXPECT_EQ(names(std::move(current)).size(), 2u);  // dir, link
    ASSERT_EQ(dirs.ChangeDirectory("B:\\X"), dosOk);
    // Each opening reads from the start.
    for (int twice = 0; twice < 2; ++twice) {
        // `current` was moved from and is filled again here. If both openings shared one read
        // position, the second list would be empty.
        ASSERT_EQ(dirs.OpenCurrentDirectory(current), dosOk);
        EXPECT_EQ(names(std::move(current)), std::vector<std::string>{"f"});
    }
}

TEST(DosDriveTableTest, DrivesComeFromTheEnvironment) {
    // Covers the ways a variable can stand: a path maps the drive, an empty value leaves it
    // without a directory, and an unset one gives the default for A: and B: but nothing for Z:.
    setenv("DOS_DRIVE_C", "/srv/c", 1);
    setenv("DOS_DRIVE_D", "", 1);
    unsetenv("DOS_DRIVE_Z");
    unsetenv("DOS_DRIVE_A");
    unsetenv("DOS_DRIVE_B");
    DosDriveTable defaults = DosDriveTable::FromEnvironment();
    // Stops the test on a null pointer before the next line reads through it.
    ASSERT_NE(defaults.Directory('a'), nullptr);
    EXPECT_EQ(*defaults.Directory('a'), "/media/floppy0");
    EXPECT_EQ(*defaults.Directory('B'), "/media/floppy1");
    EXPECT_EQ(*defaults.Directory('c'), "/srv/c");
    EXPECT_EQ(defaults.Directory('D'), nullptr);
    EXPECT_EQ(defaults.Directory('Z'), nullptr);
    EXPECT_EQ(defaults.Directory('1'), nullptr);

    // An empty value also takes away a drive that has a default.
    setenv("DOS_DRIVE_A", "", 1);
    setenv("DOS_DRIVE_B", "/mnt/b", 1);
    DosDriveTable set = DosDriveTable::FromEnvironment();
    EXPECT_EQ(set.Directory('A'), nullptr);
    EXPECT_EQ(*set.Directory('B'), "/mnt/b");
    // The environment belongs to the whole process, so the variables are removed again for tests
    // that run later.
    for (const char* name : {"DOS_DRIVE_A", "DOS_DRIVE_B", "DOS_DRIVE_C", "DOS_DRIVE_D"}) {
        unsetenv(name);
    }
}

TEST(DosDriveTableTest, OnlyALetterAndAColonMakeADrivePrefix) {
    EXPECT_EQ(DrivePrefix("a:"), 'A');
    EXPECT_EQ(DrivePrefix("Z:\\x"), 'Z');
    EXPECT_EQ(DrivePrefix("1:"), std::nullopt);
    EXPECT_EQ(DrivePrefix(":a"), std::nullopt);
    EXPECT_EQ(DrivePrefix("ab:"), std::nullopt);
    // 0xc4 is a letter in some 8-bit character sets, but only A to Z count here, in either case.
    EXPECT_EQ(DrivePrefix("\xc4:"), std::nullopt);
    EXPECT_EQ(DrivePrefix("a"), std::nullopt);
}

}  // namespace
