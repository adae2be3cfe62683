/*
 * Runs ProbeFloppyDrives on two drives that are ready and checks above all that the place saved
 * beforehand is current again afterwards. Each test saves the place, in some cases spoils it, then
 * probes and compares both the result and where things stand. The last test covers the step before
 * a probe, turning the program's arguments into the letter that selects a drive.
 */
#include "drvready/drive_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dos/io_status.h"
#include "drvready/selection_letter.h"
#include "scratch_folder.h"

namespace {

class DriveProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        started_ = WorkingDirectory();
        tree.Dir("a");
        // An empty directory with nothing mounted on it is not ready, so each drive gets a file.
        tree.File("a/f");
        tree.Dir("b");
        tree.File("b/f");
        tree.Dir("work");
        drives.Map('A', tree.Path("a"));
        drives.Map('B', tree.Path("b"));
        ASSERT_EQ(chdir(tree.Path("work").c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(started_.c_str()), 0); }

    ScratchFolder tree;
    DosDriveTable drives;
    std::string started_;
};

TEST_F(DriveProbeTest, TheSavedDirectoryIsCurrentAgainAfterTheProbes) {
    DosDirectories dirs(drives);
    // Saved before the probes, since they move to the drives they test.
    const DosDirectories::Place saved = dirs.CurrentPlace();
    // A blank selects neither drive alone, so both are probed.
    EXPECT_EQ(ProbeFloppyDrives(dirs, ' ', saved), kBothReady);
    EXPECT_EQ(dirs.CurrentDrive(), 0);
    EXPECT_EQ(WorkingDirectory(), tree.Path("work"));
    EXPECT_EQ(dirs.CurrentPath(), tree.Path("work"));
    // A drive that was ready is left at its root.
    EXPECT_EQ(dirs.ChangeDirectory("A:"), dosOk);
    EXPECT_EQ(dirs.CurrentPath(), "A:\\");
}

TEST_F(DriveProbeTest, FailingToGoBackIsAnErrorWhateverTheProbesFound) {
    tree.Dir("a/SUB");
    DosDirectories dirs(drives);
    ASSERT_EQ(dirs.ChangeDirectory("A:\\SUB"), dosOk);
    const DosDirectories::Place saved = dirs.CurrentPlace();
    ASSERT_EQ(rmdir(tree.Path("a/SUB").c_str()), 0);
    // B: is ready, yet the result is the error: the way back to A:\SUB is gone.
    EXPECT_EQ(ProbeFloppyDrives(dirs, 'B', saved), kProbeError);
    // A drive that is gone by then.
    drives.Map('A', "");
    // Built after the mapping was emptied; the place saved from the first object now names a drive
    // without a directory.
    DosDirectories without(drives);
    EXPECT_EQ(ProbeFloppyDrives(without, 'B', saved), kProbeError);
}

TEST_F(DriveProbeTest, ADriveSavedAsCurrentIsRestoredWithItsDirectory) {
    tree.Dir("a/SUB");
    DosDirectories dirs(drives);
    ASSERT_EQ(dirs.ChangeDirectory("A:\\SUB"), dosOk);
    const DosDirectories::Place saved = dirs.CurrentPlace();
    EXPECT_EQ(ProbeFloppyDrives(dirs, 'B', saved), kDriveBReady);
    EXPECT_EQ(dirs.CurrentPath(), "A:\\SUB");
}

TEST_F(DriveProbeTest, AWorkingDirectoryRemovedMeanwhileIsStillGoneBackTo) {
    tree.Dir("doomed");
    ASSERT_EQ(chdir(tree.Path("doomed").c_str()), 0);
    ASSERT_EQ(rmdir(tree.Path("doomed").c_str()), 0);
    // The working directory no longer has a name, so no path could lead back to it. The saved
    // place must hold on to the directory in another way.
    DosDirectories dirs(drives);
    const DosDirectories::Place saved = dirs.CurrentPlace();
    EXPECT_EQ(ProbeFloppyDrives(dirs, ' ', saved), kBothReady);
    EXPECT_EQ(dirs.CurrentDrive(), 0);
}

TEST(SelectionLetterTest, OnlyAOneCharacterArgumentSelects) {
    struct Case {
        std::vector<std::string> arguments;
        char selection;
    };
    // An empty argument is passed over, so "b" counts as the first. Blanks and control characters
    // around the letter are dropped, and a blank inside ends the argument: "b c" gives 'B'. Two
    // characters, as in "A:", select nothing and give a blank. 0xe4 comes back unchanged.
    const std::vector<Case> cases = {
        {{}, ' '},           {{"a"}, 'A'},   {{"B"}, 'B'},      {{"x"}, 'X'},
        {{"A:"}, ' '},       {{"AB"}, ' '},  {{"a", "b"}, 'A'}, {{"", "b"}, 'B'},
        {{" \tb\x01"}, 'B'}, {{"b c"}, 'B'}, {{"1"}, '1'},      {{"\xe4"}, '\xe4'},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("drvready")};
        for (const auto& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The closing null pointer is not part of the count, just as main receives its arguments.
        EXPECT_EQ(SelectionLetter(FirstArgument(static_cast<int>(argv.size()) - 1, argv.data())),
                  c.selection)
            << testing::PrintToString(c.arguments);
    }
}

}  // namespace
