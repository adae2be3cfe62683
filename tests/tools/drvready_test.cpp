// drvready as a batch file runs it: drives A: and B: mapped to temporary
// directories, the answer in the exit code and nothing printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tool_process.h"

namespace {
// The user the tool runs as when the tests themselves run as root.
constexpr uid_t kNobody = 65534;

// What a drive's mapping points at.
enum class Disk { Missing, Empty, Readable, PlainFile, Unmapped };

struct Case {
    std::vector<std::string> arguments;
    Disk a;
    Disk b;
    int exitCode;
};

std::string Describe(const Case& c) {
    // Indexed by the value of Disk, so the names must stay in the order of its enumerators.
    static const char* const kNames[] = {"missing", "empty", "readable", "file", "unmapped"};
    std::string text = "args:";
    for (const auto& argument : c.arguments) text += " '" + argument + "'";
    return text + " A=" + kNames[static_cast<int>(c.a)] + " B=" + kNames[static_cast<int>(c.b)];
}

class DrvreadyTest : public ::testing::Test {
  protected:
    // Creates what `disk` asks for and returns the value for the drive's environment variable. For
    // Missing the path is returned but nothing is made there.
    std::string Mapping(const std::string& name, Disk disk) {
        const std::string path = tree.Path(name);
        switch (disk) {
            case Disk::Missing:
                return path;
            case Disk::Empty:
                return tree.Dir(name);
            case Disk::Readable:
                tree.Dir(name);
                // One file is enough to make the drive ready; without it the directory would be
                // the Empty case.
                tree.File(name + "/COMMAND.COM");
                return path;
            case Disk::PlainFile:
                return tree.File(name);
            case Disk::Unmapped:
                // An empty value leaves the drive without a directory, even A: and B:, which have
                // defaults when the variable is unset.
                return "";
        }
        return path;
    }

    ToolEnd Probe(const Case& c) {
        // The run number gives every case new names, "a-0", "a-1" and so on, so a directory made
        // for one case cannot make a Missing drive of the next one ready.
        const std::string a = Mapping("a-" + std::to_string(run_), c.a);
        const std::string b = Mapping("b-" + std::to_string(run_), c.b);
        ++run_;
        return RunTool(ToolPath("drvready"), c.arguments,
                       ToolSetup().In(tree.Path()).With("DOS_DRIVE_A", a).With("DOS_DRIVE_B", b));
    }

    ScratchFolder tree;
    int run_ = 0;
};

TEST_F(DrvreadyTest, ExitCodeTellsWhichTestedDrivesAreReady) {
    using enum Disk;
    // A ready A: counts 1 and a ready B: 2, which add up to 3. A missing or empty disk adds
    // nothing, but a mapping to a file or no mapping at all is an error, and 4 replaces whatever
    // the other drive gave.
    const std::vector<Case> cases = {
        {{}, Missing, Missing, 0},    {{}, Empty, Empty, 0},
        {{}, Readable, Missing, 1},   {{}, Missing, Readable, 2},
        {{}, Readable, Readable, 3},  {{}, Readable, PlainFile, 4},  // B: failing discards A:'s 1
        {{}, PlainFile, Readable, 4}, {{}, Unmapped, Readable, 4},
        {{}, Readable, Unmapped, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c));
        const ToolEnd end = Probe(c);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, c.exitCode);
        EXPECT_EQ(end.output, "");
        EXPECT_EQ(end.errors, "");
    }
}

TEST_F(DrvreadyTest, OnlyASingleLetterArgumentSelectsOneDrive) {
    using enum Disk;
    // A single "a" or "b" limits the test to that drive, so a ready B: does not show when only A:
    // is asked for. An argument that selects neither tests both: "A:" with A: missing and B: ready
    // gives 2, "x" with both ready gives 3.
    const std::vector<Case> cases = {
        {{"a"}, Missing, Readable, 0},       {{"A"}, Readable, Readable, 1},
        {{"b"}, Readable, Readable, 2},      {{"B"}, Readable, Missing, 0},
        {{"b"}, PlainFile, Readable, 2},  // A: is not touched
        {{"a"}, Readable, PlainFile, 1},     {{"A:"}, Missing, Readable, 2},
        {{"x"}, Readable, Readable, 3},      {{"AB"}, Readable, Readable, 3},
        {{"a", "b"}, Readable, Readable, 1}, {{" b "}, Readable, Readable, 2},
        {{""}, Readable, Readable, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c));
        const ToolEnd end = Probe(c);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, c.exitCode);
        EXPECT_EQ(end.output, "");
    }
}

TEST_F(DrvreadyTest, AMappingThroughALinkCountsAsTheDirectoryItNames) {
    tree.Dir("disk");
    tree.File("disk/f");
    ASSERT_EQ(symlink(tree.Path("disk").c_str(), tree.Path("link").c_str()), 0);
    // A link to itself can never be resolved, so opening it fails with ELOOP, which is an error
    // and not a missing disk.
    ASSERT_EQ(symlink("loop", tree.Path("loop").c_str()), 0);
    const auto run = [&](const std::string& a) {
        // With "A" only that drive is tested, so the empty mapping of B: does not turn the result
        // into 4.
        return RunTool(ToolPath("drvready"), {"A"},
                       ToolSetup().With("DOS_DRIVE_A", a).With("DOS_DRIVE_B", ""))
            .exitCode;
    };
    EXPECT_EQ(run(tree.Path("link")), 1);
    EXPECT_EQ(run(tree.Path("loop")), 4);
}

// Going back must not need to read the directory or to name it by a path.
TEST_F(DrvreadyTest, GoesBackToADirectoryItMayEnterButNotList) {
    // Root reads any directory: then the tool runs as an ordinary user.
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        if (const std::string why = AnotherUserUnavailable(tree.Path()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // The other user has to pass through the temporary directory to reach the drive and the
        // sealed directory.
        chmod(tree.Path().c_str(), 0755);
    }
    const std::string a = Mapping("a", Disk::Readable);
    // Mode 0311 has no read bit for anyone: the directory can be entered but not listed, by its
    // owner too unless that is root.
    tree.Dir("sealed", 0311);
    const ToolEnd end = RunTool(ToolPath("drvready"), {},
                                ToolSetup()
                                    .In(tree.Path("sealed"))
                                    .With("DOS_DRIVE_A", a)
                                    .With("DOS_DRIVE_B", tree.Path("missing"))
                                    .As(asRoot ? std::optional<uid_t>(kNobody) : std::nullopt)
                                    .Reaching(tree.Path()));
    // A: is ready and B: is missing, so 1; had the tool failed to go back, it would be 4.
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.errors, "");
}

TEST_F(DrvreadyTest, GoesBackToADirectoryWhosePathIsLongerThanAPathMayBe) {
    const std::string a = Mapping("a", Disk::Readable);
    // 8,040 characters below the temporary directory, entered step by step.
    const int started = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Going back goes through this descriptor, so it has to be valid before the test leaves the
    // directory.
    ASSERT_GE(started, 0);
    ASSERT_EQ(chdir(tree.Path().c_str()), 0);
    // Each level adds a slash and 200 letters, 40 x 201 = 8,040, while Linux takes at most 4,096
    // bytes in one path. Each single step is short enough.
    const std::string component(200, 'd');
    for (int level = 0; level < 40; ++level) {
        ASSERT_EQ(mkdir(component.c_str(), 0755), 0);
        ASSERT_EQ(chdir(component.c_str()), 0);
    }
    // The tool starts in "." because the full path would be too long to hand over.
    const ToolEnd end = RunTool(
        ToolPath("drvready"), {},
        ToolSetup().In(".").With("DOS_DRIVE_A", a).With("DOS_DRIVE_B", tree.Path("missing")));
    // Goes back before the results are checked, so that a wrong one does not leave later tests in
    // the deep directory.
    ASSERT_EQ(fchdir(started), 0);
    close(started);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.errors, "");
}

TEST_F(DrvreadyTest, HelpAndVersionPrintAndExitZero) {
    // No drives are set up here: both options are answered with text and 0, unlike a probe, which
    // prints nothing.
    const ToolEnd help = RunTool(ToolPath("drvready"), {"--help"}, {});
    EXPECT_EQ(help.exitCode, 0);
    // The version and the rest of the help may change, so only the beginnings are compared.
    EXPECT_TRUE(help.output.starts_with("Usage: drvready")) << help.output;
    const ToolEnd version = RunTool(ToolPath("drvready"), {"--version"}, {});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.starts_with("drvready (Tipstream Volume 6) ")) << version.output;
}

}  // namespace
