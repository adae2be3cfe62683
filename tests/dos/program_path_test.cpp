/*
 * Checks how a colon-separated search list is split, how a directory and a file name are joined,
 * and how the program's path is found from argument 0 and such a list. The lookup tests share a
 * fixture whose four folders hold the same name in different states, so the path returned tells
 * which entry was accepted. The last test asks for the path of the running test itself.
 */
#include "dos/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dos/file_search.h"
#include "scratch_folder.h"

namespace {
// The number of entries is the number of colons plus one, so "/a::/b" gives three; the empty list
// is the exception and gives none.
TEST(SearchList, EntriesAreSplitAtColonsAndEmptyOnesKept) {
    struct Case {
        const char* list;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"/bin", {"/bin"}},
        {"/usr/bin:/bin", {"/usr/bin", "/bin"}},
        {":/bin", {"", "/bin"}},
        {"/bin:", {"/bin", ""}},
        {"/a::/b", {"/a", "", "/b"}},
        {":", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitSearchList(c.list), c.entries) << c.list;
}

TEST(SearchList, CandidatesArePutTogetherWithOneSlash) {
    EXPECT_EQ(PathInDirectory("/opt/tips", "TSDOS000.TIP"), "/opt/tips/TSDOS000.TIP");
    EXPECT_EQ(PathInDirectory("/opt/tips/", "TSDOS000.TIP"), "/opt/tips/TSDOS000.TIP");
    EXPECT_EQ(PathInDirectory("/", "TSDOS000.TIP"), "/TSDOS000.TIP");
    EXPECT_EQ(PathInDirectory("", "TSDOS000.TIP"), "TSDOS000.TIP");
    EXPECT_EQ(PathInDirectory("rel", "TSDOS000.TIP"), "rel/TSDOS000.TIP");
}

class ProgramSearch : public ::testing::Test {
  protected:
    // Only c and d hold a tsview that can run; the one in b lacks execute permission.
    void SetUp() override {
        for (const char* sub : {"a", "b", "c", "d"}) {
            std::filesystem::create_directory(dir / sub);
        }
        std::filesystem::create_directory(dir / "a/tsview");  // a directory
        chmod(dir.File("b/tsview", "not a program").c_str(), 0644);
        chmod(dir.File("c/tsview", "#!/bin/sh\n").c_str(), 0755);
        chmod(dir.File("d/tsview", "#!/bin/sh\n").c_str(), 0755);
    }
    ScratchFolder dir;
};

TEST_F(ProgramSearch, ArgumentWithASlashIsThePath) {
    EXPECT_EQ(ProgramPathFromCommandLine("./build/bin/tsview", dir / "c"), "./build/bin/tsview");
    EXPECT_EQ(ProgramPathFromCommandLine("/opt/tips/tsview", dir / "c"), "/opt/tips/tsview");
}

TEST_F(ProgramSearch, BareNameIsLookedUpInPathSkippingWhatCannotRun) {
    // The entry "c/" also checks that its trailing slash is not doubled in the result.
    const std::string list =
        dir / "missing" + ":" + dir / "a" + ":" + dir / "b" + ":" + dir / "c/" + ":" + dir / "d";
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", list), dir / "c/tsview");
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", dir / "d"), dir / "d/tsview");
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", dir / "a:" + dir / "b"), "");
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", ""), "");
    // Started without any argument 0, the file name is still looked up.
    EXPECT_EQ(ProgramPathFromCommandLine("", dir / "d"), dir / "d/tsview");
}

TEST_F(ProgramSearch, EmptyEntryIsTheCurrentDirectoryAndOnlyThen) {
    CurrentDirectoryChange intoD(dir / "d");
    // The trailing colon adds an empty entry, which joins to the bare name and is found in d.
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", dir / "a:"), "tsview");
    EXPECT_EQ(ProgramPathFromCommandLine("tsview", dir / "a"), "");
}

TEST(OwnProgram, IsTheRunningFileAndStaysPut) {
    const std::string path = ProgramPath();
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(std::filesystem::path(path).filename(), "dos_program_path_test");
    ScratchFolder elsewhere;
    // Declared after elsewhere and so destroyed first: the old working directory is back before
    // the folder object goes.
    CurrentDirectoryChange moved(elsewhere.Path());
    EXPECT_EQ(ProgramPath(), path);
}
}  // namespace
