#include "tips/tip_file_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "dos/program_path.h"
#include "scratch_folder.h"
#include "scratch_root.h"

namespace {
TEST(TipBaseName, CodeAndThreeDigitIndex) {
    struct Case {
        const char* code;
        uint16_t index;
        const char* baseName;
    } cases[] = {
        {"DOS", 0, "TSDOS000"},  {"DOS", 9, "TSDOS009"},    {"SPR", 10, "TSSPR010"},
        {"UTL", 24, "TSUTL024"}, {"WIN", 99, "TSWIN099"},   {"WPR", 100, "TSWPR100"},
        {"HLP", 0, "TSHLP000"},  {"MSC", 1234, "TSMSC123"}, {"MSC", 65535, "TSMSC655"},
        {"ABCD", 1, "TSABC001"}, {"AB", 5, "TSAB005"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TipBaseName(c.code, c.index), c.baseName) << c.code << " " << c.index;
    }
}

// The current directory holds what the user keeps there; the program's
// directory holds the collection.
class TipLocation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "cwd");
        std::filesystem::create_directory(dir / "prog");
        here_.emplace(dir / "cwd");
    }
    void TearDown() override { here_.reset(); }

    std::string Program() const { return dir / "prog/tsview"; }

    ScratchFolder dir;

  private:
    std::optional<CurrentDirectoryChange> here_;
};

TEST_F(TipLocation, CurrentDirectoryComesFirst) {
    dir.File("cwd/TSDOS000.TIP", "local");
    dir.File("prog/TSDOS000.TIP", "shipped");
    EXPECT_EQ(TipFilePathFor("TSDOS000", Program()), "TSDOS000.TIP");
}

TEST_F(TipLocation, ProgramDirectoryComesSecond) {
    dir.File("prog/TSSPR002.TIP", "shipped");
    EXPECT_EQ(TipFilePathFor("TSSPR002", Program()), dir / "prog/TSSPR002.TIP");
    // The candidate is returned as put together, not expanded.
    CurrentDirectoryChange up(dir.Path());
    EXPECT_EQ(TipFilePathFor("TSSPR002", "prog/tsview"), "prog/TSSPR002.TIP");
    EXPECT_EQ(TipFilePathFor("TSSPR002", "prog//tsview"), "prog/TSSPR002.TIP");
}

TEST_F(TipLocation, NotFoundGivesTheBareFileName) {
    EXPECT_EQ(TipFilePathFor("TSHLP000", Program()), "TSHLP000.TIP");
    EXPECT_EQ(TipFilePathFor("TSHLP000", ""), "TSHLP000.TIP");
    EXPECT_EQ(TipFilePathFor("TSHLP000", "tsview"), "TSHLP000.TIP");
    // Names match exactly: a lower-case file is another file.
    dir.File("prog/tshlp000.tip", "other");
    EXPECT_EQ(TipFilePathFor("TSHLP000", Program()), "TSHLP000.TIP");
}

TEST_F(TipLocation, WhatIsNoFileIsPassedOver) {
    dir.File("prog/TSDOS000.TIP", "shipped");
    dir.File("prog/TSDOS001.TIP", "shipped");
    dir.File("prog/TSDOS002.TIP", "shipped");
    std::filesystem::create_directory(dir / "cwd/TSDOS000.TIP");
    ASSERT_EQ(mkfifo((dir / "cwd/TSDOS001.TIP").c_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere", (dir / "cwd/TSDOS002.TIP").c_str()), 0);
    EXPECT_EQ(TipFilePathFor("TSDOS000", Program()), dir / "prog/TSDOS000.TIP");
    EXPECT_EQ(TipFilePathFor("TSDOS001", Program()), dir / "prog/TSDOS001.TIP");
    EXPECT_EQ(TipFilePathFor("TSDOS002", Program()), dir / "prog/TSDOS002.TIP");

    // Named like a tip in both places but a file in neither: the bare name.
    std::filesystem::create_directory(dir / "prog/TSWIN000.TIP");
    ASSERT_EQ(mkfifo((dir / "cwd/TSWIN000.TIP").c_str(), 0600), 0);
    EXPECT_EQ(TipFilePathFor("TSWIN000", Program()), "TSWIN000.TIP");

    // A link to a file is that file.
    ASSERT_EQ(symlink((dir / "prog/TSDOS000.TIP").c_str(), (dir / "cwd/TSDOS003.TIP").c_str()), 0);
    EXPECT_EQ(TipFilePathFor("TSDOS003", Program()), "TSDOS003.TIP");
}

TEST_F(TipLocation, FileNameIsCutToTwelveCharacters) {
    dir.File("prog/TSLONGNAME9.", "x");
    EXPECT_EQ(TipFilePathFor("TSLONGNAME9", Program()), dir / "prog/TSLONGNAME9.");
}

// A program in "/" looks for its tips in "/": shown where "/" is a scratch
// root of the test's own, never the machine's.
TEST_F(TipLocation, ProgramInTheRootDirectory) {
    const std::optional<int> result = RunInScratchRoot(dir.Path(), {}, [] {
        if (mkdir("/cwd", 0755) != 0 || chdir("/cwd") != 0) return 2;
        std::ofstream("/TSROOT00.TIP") << "tip";
        const bool found = TipFilePathFor("TSROOT00", "/tsview") == "/TSROOT00.TIP" &&
                           TipFilePathFor("TSROOT00", "//tsview") == "/TSROOT00.TIP";
        return found ? 0 : 1;
    });
    if (!result) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(*result, 0);
}

// Without a seam: the tips beside the running program are found.
TEST_F(TipLocation, TipsBesideTheRunningProgramAreFound) {
    const std::filesystem::path programDir = std::filesystem::path(ProgramPath()).parent_path();
    const std::string baseName = "TR" + std::to_string(getpid() % 1000000);
    const std::filesystem::path tip = programDir / (baseName + ".TIP");
    { std::ofstream(tip) << "tip"; }
    const std::string found = TipFilePath(baseName);
    std::filesystem::remove(tip);
    EXPECT_EQ(found, tip.string());
}
}  // namespace
