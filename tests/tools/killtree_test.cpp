// killtree as a user runs it: real trees in a temporary directory, the two
// answers on a pipe, its output and exit code.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"
#include "tool_process.h"

namespace {
// Runs killtree on scratch trees and checks its output, its exit code and what is left on disk.
// Most tests build a tree, pass the name and the answer as input through Run, and expect both
// prompts followed by the walk's lines; input comes from a pipe, so nothing typed is echoed
// between the prompts. The failure fixture does the same under a user whom permissions bind. The
// Ctrl-C fixture fills one directory with 20000 files, so that a signal can land in the middle of
// the walk. Tests that need a terminal or a log file start the process by hand.
const std::string kPrompts = "Name of directory to remove: Are you sure? (Y/N): ";
// The user the tool runs as when the tests run as root, since root passes the permission checks
// that the failure tests depend on.
constexpr uid_t kNobody = 65534;

// GoogleTest builds a new fixture for each test, so no test sees the tree of another. Cases looped
// inside one test do share the folder and have to clear up after themselves.
class KilltreeTest : public ::testing::Test {
  protected:
    // A working directory of "." counts as not set and is replaced by the scratch folder, so that
    // a relative name such as OLD is looked up there. A directory chosen with In() is kept.
    ToolEnd Run(const std::string& input, ToolSetup setup = {}) {
        if (setup.workingDirectory == ".") setup.workingDirectory = tree.Path();
        return RunTool(ToolPath("killtree"), {}, setup, input);
    }

    // OLD holding SUB (holding B.TXT) and A.TXT; returns the walk's lines
    // in the directory order the file system gives.
    std::string MakeExampleTree(const std::string& at = "OLD") {
        tree.Dir(at + "/SUB");
        tree.File(at + "/SUB/B.TXT");
        tree.File(at + "/A.TXT");
        const std::string sub = "Removing file: B.TXT\nRemoving SUB\n";
        const std::string file = "Removing file: A.TXT\n";
        // If SUB comes first the expected lines are B.TXT, SUB, A.TXT; otherwise A.TXT, B.TXT,
        // SUB. B.TXT stands before SUB in both, because a directory can go only once it is empty.
        // The line for the top directory is not included: callers add it in the spelling they
        // typed.
        return EntriesInOrder(tree.Path(at)).front() == "SUB" ? sub + file : file + sub;
    }

    // A refused name and a failed deletion also end with exit code 0 and silence on standard
    // error, so the failure tests use this check too and tell the outcomes apart by standard
    // output.
    static void ExpectCleanEnd(const ToolEnd& end) {
        EXPECT_TRUE(end.exited) << "signal " << end.signal;
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
    }

    ScratchFolder tree;
};

// A chain of `levels` directories named d below `top`, a file f in each.
void MakeDeepTree(const std::string& top, int levels) {
    ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
    // The chain is built through descriptors, one short name at a time: 3000 levels of "/d" make a
    // path of about 6000 characters, more than the 4096 Linux takes in one call.
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 1; level <= levels; ++level) {
        close(openat(fd, "f", O_WRONLY | O_CREAT, 0644));
        // The top directory is level 1 and the last level gets a file but no subdirectory. With
        // levels = 22 that makes 22 directories, 21 of them named d, and 22 files.
        if (level == levels) break;
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        // The child is opened before its parent is closed, so two descriptors are enough at any
        // depth.
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    close(fd);
}

TEST_F(KilltreeTest, RemovesTheTreeDepthFirstWithOneLineForEachEntry) {
    const std::string walk = MakeExampleTree();
    // A neighbour of OLD, to show that the removal does not reach beyond the named tree.
    tree.File("KEEP");

    const ToolEnd end = Run("OLD\ny\n");

    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + walk + "Removing OLD\n");
    EXPECT_FALSE(Exists(tree.Path("OLD")));
    EXPECT_TRUE(Exists(tree.Path("KEEP")));
}

TEST_F(KilltreeTest, OnlyAnAnswerBeginningWithYConfirms) {
    struct Case {
        std::string answer;
        bool confirms;
    };
    // The first byte decides: "yes" confirms, while a blank, a NUL or a 0x1a before the y does
    // not. A lone "y" with no line end still counts, and no answer at all is a no. The NUL case is
    // given its length of 3, since a plain literal would end at its first byte.
    const std::vector<Case> cases = {
        {"y\n", true}, {"Y\n", true},  {"yes\n", true},    {"Yes\r\n", true},
        {"y", true},   {"n\n", false}, {" y\n", false},    {"\n", false},
        {"", false},   {"N\n", false}, {"\x1ay\n", false}, {std::string("\0y\n", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        const std::string walk = MakeExampleTree();
        const ToolEnd end = Run("OLD\n" + c.answer);
        ExpectCleanEnd(end);
        if (c.confirms) {
            EXPECT_EQ(end.output, kPrompts + walk + "Removing OLD\n");
        } else {
            EXPECT_EQ(end.output, kPrompts);
        }
        EXPECT_EQ(Exists(tree.Path("OLD/SUB/B.TXT")), !c.confirms);
        // A refused case leaves its tree standing; it is cleared so that the next one starts from
        // a newly made tree.
        RunCommand({"rm", "-rf", tree.Path("OLD")});
    }
}

TEST_F(KilltreeTest, EveryLineEndEndsTheName) {
    // A carriage return alone ends a line as well: "OLD\ry\r" gives the name OLD and the answer y.
    // Were the CR kept as part of the name, the tool would print an error for "OLD\r" in place of
    // the walk.
    for (const std::string input : {"OLD\r\ny\r\n", "OLD\ry\r", "OLD\ny\x1a"}) {
        const std::string walk = MakeExampleTree();
        const ToolEnd end = Run(input);
        ExpectCleanEnd(end);
        EXPECT_EQ(end.output, kPrompts + walk + "Removing OLD\n");
    }
}

TEST_F(KilltreeTest, RemovesReadOnlyAndHiddenEntries) {
    tree.Dir("OLD/.hidden-dir/.deeper");
    // Mode 0000 bars reading the file, but unlinking it needs rights on its directory only, so it
    // can still go.
    tree.File("OLD/.hidden-dir/.deeper/.h", "x", 0000);
    tree.File("OLD/.profile", "x", 0400);
    tree.File("OLD/readonly.txt", "x", 0444);
    chmod(tree.Path("OLD/.hidden-dir").c_str(), 0700);

    const ToolEnd end = Run("OLD\ny\n");

    ExpectCleanEnd(end);
    for (const std::string line :
         {"Removing file: .h\n", "Removing .deeper\n", "Removing .hidden-dir\n",
          "Removing file: .profile\n", "Removing file: readonly.txt\n"}) {
        // Each line is looked for by itself, because the order of the entries depends on the file
        // system.
        EXPECT_NE(end.output.find(line), std::string::npos) << line;
    }
    EXPECT_FALSE(Exists(tree.Path("OLD")));
}

TEST_F(KilltreeTest, ANameThatIsNoDirectoryRemovesNothing) {
    tree.File("plain.txt");
    tree.Dir("target");
    tree.File("target/inside");
    ASSERT_EQ(symlink("target", tree.Path("link").c_str()), 0);
    // A link to a real directory and a file name with a slash at its end are refused just like a
    // missing name. The message repeats the name as typed, with the slash.
    for (const std::string name : {"plain.txt", "missing", "link", "plain.txt/"}) {
        const ToolEnd end = Run(name + "\ny\n");
        ExpectCleanEnd(end);
        EXPECT_EQ(end.output, kPrompts + "Error changing to " + name + "\n");
    }
    EXPECT_TRUE(Exists(tree.Path("plain.txt")));
    EXPECT_TRUE(Exists(tree.Path("link")));
    EXPECT_TRUE(Exists(tree.Path("target/inside")));
}

TEST_F(KilltreeTest, AnEmptyNameRemovesNothing) {
    // The run stands in the folder that holds KEEP, so an empty name read as the current directory
    // would remove it.
    tree.File("KEEP");
    const ToolEnd end = Run("\ny\n");
    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + "Error changing to \n");
    EXPECT_TRUE(Exists(tree.Path("KEEP")));
}

TEST_F(KilltreeTest, DotEmptiesTheCurrentDirectoryAndLeavesIt) {
    const std::string walk = MakeExampleTree("WORK");
    const ToolEnd end = Run(".\ny\n", ToolSetup().In(tree.Path("WORK")));
    ExpectCleanEnd(end);
    // The line for "." is printed although the directory stays, and no "Unable to delete" follows
    // it.
    EXPECT_EQ(end.output, kPrompts + walk + "Removing .\n");
    EXPECT_TRUE(Exists(tree.Path("WORK")));
    EXPECT_TRUE(EntriesInOrder(tree.Path("WORK")).empty());
}

TEST_F(KilltreeTest, TheFullPathOfTheCurrentDirectoryRemovesIt) {
    const std::string walk = MakeExampleTree("WORK");
    const std::string name = tree.Path("WORK");
    // The tool stands in the very directory it is to remove. Unlike ".", the full path lets the
    // last step succeed.
    const ToolEnd end = Run(name + "\ny\n", ToolSetup().In(name));
    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + walk + "Removing " + name + "\n");
    EXPECT_FALSE(Exists(name));
}

TEST_F(KilltreeTest, ANameOfSeveralComponentsRemovesTheDirectoryTheWalkEntered) {
    struct Case {
        std::string workingDirectory;
        std::string name;
        std::string removed;  // below the temporary root
    };
    // With ".." at its end, the text of the name and the directory entered differ: "OLD/SUB/.."
    // has to remove OLD, not SUB. The last case starts inside OLD/SUB and removes the parent of
    // its own working directory.
    const std::vector<Case> cases = {
        {"", "OLD/SUB", "OLD/SUB"}, {"", "./OLD/SUB/", "OLD/SUB"}, {"", "OLD/SUB/..", "OLD"},
        {"OTHER", "../OLD", "OLD"}, {"OLD/SUB", "..", "OLD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Dir("OLD/SUB/DEEP");
        tree.File("OLD/SUB/DEEP/f");
        tree.File("OLD/SUB/g");
        tree.File("OLD/h");
        tree.Dir("OTHER");
        tree.File("KEEP");
        const ToolEnd end = Run(c.name + "\ny\n", ToolSetup().In(tree.Path(c.workingDirectory)));
        ExpectCleanEnd(end);
        const std::string last = "Removing " + c.name + "\n";
        // Only the end of the output is compared, as the order inside the tree is not fixed. The
        // size is asserted first because the unsigned subtraction below would wrap on a shorter
        // output and make substr throw.
        ASSERT_GE(end.output.size(), last.size());
        EXPECT_EQ(end.output.substr(end.output.size() - last.size()), last);
        EXPECT_FALSE(Exists(tree.Path(c.removed)));
        // h lies directly in OLD, so it outlives exactly the cases that name SUB alone.
        EXPECT_EQ(Exists(tree.Path("OLD/h")), c.removed != "OLD");
        EXPECT_TRUE(Exists(tree.Path("OTHER")));
        EXPECT_TRUE(Exists(tree.Path("KEEP")));
        RunCommand({"rm", "-rf", tree.Path("OLD")});
    }
}

TEST_F(KilltreeTest, RemovesDeepTreesCompletely) {
    struct Case {
        int levels;
        std::optional<rlim_t> openFiles;
    };
    // Limits of 24 and 10 open files are far below 3000 levels, so the walk cannot keep a
    // descriptor open for every directory above it, nor can it rely on one full path.
    for (const Case& c :
         {Case{22, {}}, Case{3000, {}}, Case{3000, rlim_t{24}}, Case{3000, rlim_t{10}}}) {
        SCOPED_TRACE(c.levels);
        MakeDeepTree(tree.Path("deep"), c.levels);
        const ToolEnd end = Run("deep\ny\n", ToolSetup().OpenFiles(c.openFiles));
        ExpectCleanEnd(end);
        EXPECT_FALSE(Exists(tree.Path("deep")));
        // A file line for each level, a "Removing" line for each directory.
        const auto lines = std::count(end.output.begin(), end.output.end(), '\n');
        // For 3000 levels that is 3000 file lines and 3000 directory lines, 6000 in all. The
        // prompts add none, as they end without a newline.
        EXPECT_EQ(lines, 2 * c.levels);
        // The deepest d holds nothing but f, so its two lines stand together whatever the
        // directory order is.
        EXPECT_NE(end.output.find("Removing file: f\nRemoving d\n"), std::string::npos);
        EXPECT_TRUE(end.output.ends_with("Removing deep\n"));
    }
}

TEST_F(KilltreeTest, SymbolicLinksAreRemovedAndNeverFollowed) {
    tree.Dir("OUTSIDE/inner");
    tree.File("OUTSIDE/inner/keep.txt");
    tree.File("outside.txt");
    tree.Dir("OLD");
    // The three links are an absolute one to a directory, a relative one to a file and one with no
    // target. All are reported as files, even to-dir: a walk that entered it would reach keep.txt
    // two levels down.
    ASSERT_EQ(symlink(tree.Path("OUTSIDE").c_str(), tree.Path("OLD/to-dir").c_str()), 0);
    ASSERT_EQ(symlink("../outside.txt", tree.Path("OLD/to-file").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", tree.Path("OLD/dangling").c_str()), 0);

    const ToolEnd end = Run("OLD\ny\n");

    ExpectCleanEnd(end);
    for (const std::string line :
         {"Removing file: to-dir\n", "Removing file: to-file\n", "Removing file: dangling\n"}) {
        EXPECT_NE(end.output.find(line), std::string::npos) << line;
    }
    EXPECT_FALSE(Exists(tree.Path("OLD")));
    EXPECT_TRUE(Exists(tree.Path("OUTSIDE/inner/keep.txt")));
    EXPECT_TRUE(Exists(tree.Path("outside.txt")));
}

TEST_F(KilltreeTest, NamesWithAnyBytesAreRemoved) {
    // The output is a pipe here, so names are expected byte for byte, newline included; on a
    // terminal they are escaped. "-dash" must not be read as an option, nor the blank at the end
    // of "trailing " be trimmed.
    const std::vector<std::string> names = {"with blank", "new\nline", "\xff\xfe not utf-8",
                                            "tab\there",  "-dash",     "trailing "};
    tree.Dir("OLD/dir\nwith newline");
    tree.File("OLD/dir\nwith newline/x");
    for (const auto& name : names) tree.File("OLD/" + name);

    const ToolEnd end = Run("OLD\ny\n");

    ExpectCleanEnd(end);
    for (const auto& name : names) {
        EXPECT_NE(end.output.find("Removing file: " + name + "\n"), std::string::npos) << name;
    }
    EXPECT_NE(end.output.find("Removing dir\nwith newline\n"), std::string::npos);
    EXPECT_FALSE(Exists(tree.Path("OLD")));
}

// Starts killtree in `directory` with its output (and errors) on `output`
// and the given bytes as its input; its process id.
pid_t StartKilltree(const std::string& directory, int output, const std::string& input) {
    int in[2];
    if (pipe(in) != 0) return -1;
    const std::string program = ToolPath("killtree");
    // The parent does not wait for the child here: a caller that gets a process id has to reap it,
    // after it has read or closed what it needs.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        if (chdir(directory.c_str()) != 0) _exit(122);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(123);
    }
    close(in[0]);
    // A few lines: they fit in the pipe.
    const bool sent =
        write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(in[1]);
    return sent ? pid : -1;
}

// Runs killtree with its output on a terminal (the input stays a pipe, so
// nothing is echoed); what the terminal got, its CR LF read as "\n".
std::string RunOnTerminal(const std::string& directory, const std::string& input) {
    int controller = -1, terminal = -1;
    if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) return {};
    const pid_t pid = StartKilltree(directory, terminal, input);
    // The read below fails only when no descriptor for the terminal side is left, so the parent's
    // copy has to be closed first, or the loop would hang after the tool's end.
    close(terminal);
    std::string shown;
    char buffer[4096];
    ssize_t got = 0;
    // The controller reads EIO once the tool has ended and closed the terminal.
    while ((got = read(controller, buffer, sizeof buffer)) > 0) {
        shown.append(buffer, static_cast<size_t>(got));
    }
    close(controller);
    // Waiting comes after the output is drained. The other way round, a tool blocked on a full
    // terminal buffer would never end.
    if (pid > 0) waitpid(pid, nullptr, 0);
    // Only a CR that stands before an LF is erased. The erasure leaves the position on the LF, so
    // the search goes on without skipping anything.
    for (size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos;) shown.erase(at, 1);
    return shown;
}

TEST_F(KilltreeTest, ATerminalSeesControlCharactersOfNamesEscaped) {
    tree.Dir("OLD/dir\x1b]0;title\x07");
    tree.File("OLD/dir\x1b]0;title\x07/x");
    struct Case {
        std::string name;
        std::string shown;
    };
    // Newline and bell are shown as \n and \a, other bytes as three octal digits: 0x1b is \033 and
    // 0x9b is \233. Well-formed UTF-8 passes, as in the last case, but c2 9b, which encodes a
    // control character, is escaped byte by byte. Literals are split after \x9b because a hex
    // escape would run on into the digits 31.
    const std::vector<Case> cases = {
        {"clear\x1b[2J", "clear\\033[2J"},
        {"new\nRemoving file: forged", "new\\nRemoving file: forged"},
        {"c1\xc2\x9b"
         "31m",
         "c1\\302\\23331m"},
        {"bare\x9b"
         "31m\x7f",
         "bare\\23331m\\177"},
        {"latin1 caf\xe9", "latin1 caf\\351"},
        {"utf-8 caf\xc3\xa9", "utf-8 caf\xc3\xa9"},
    };
    for (const auto& c : cases) tree.File("OLD/" + c.name);

    const std::string shown = RunOnTerminal(tree.Path(), "OLD\ny\n");

    for (const auto& c : cases) {
        EXPECT_NE(shown.find("Removing file: " + c.shown + "\n"), std::string::npos) << c.shown;
    }
    EXPECT_NE(shown.find("Removing dir\\033]0;title\\a\n"), std::string::npos);
    // Printed raw, the newline in that name would let a file add a line that looks like the tool's
    // own report.
    EXPECT_EQ(shown.find("\nRemoving file: forged\n"), std::string::npos);
    // The accented letter that is kept consists of the bytes c3 a9, so none of these searches can
    // hit it.
    for (const std::string raw : {"\x1b", "\x07", "\x7f", "\x9b", "\xe9"}) {
        EXPECT_EQ(shown.find(raw), std::string::npos) << testing::PrintToString(raw);
    }
    EXPECT_TRUE(shown.ends_with("Removing OLD\n")) << shown;
    EXPECT_FALSE(Exists(tree.Path("OLD")));

    // The name as typed, too.
    EXPECT_EQ(RunOnTerminal(tree.Path(), "gone\x1b[2J\ny\n"),
              kPrompts + "Error changing to gone\\033[2J\n");
}

TEST_F(KilltreeTest, DriveNamesUseTheMappedDirectories) {
    struct Case {
        std::string name;
        bool removesOld;
    };
    // Either letter case, either slash and even no slash lead to c/OLD. LINK is refused although
    // it points at OLD. A is mapped to a directory that is never made and Q gets no mapping here;
    // both end in the same error as a missing name.
    for (const Case& c : {Case{"C:\\OLD", true}, Case{"c:/OLD/", true}, Case{"C:OLD", true},
                          Case{"C:\\OLD\\SUB\\..", true}, Case{"C:\\LINK", false},
                          Case{"A:\\OLD", false}, Case{"Q:\\OLD", false}}) {
        SCOPED_TRACE(c.name);
        const std::string walk = MakeExampleTree("c/OLD");
        tree.File("c/KEEP");
        ASSERT_EQ(symlink(tree.Path("c/OLD").c_str(), tree.Path("c/LINK").c_str()), 0);
        const ToolEnd end = Run(
            c.name + "\ny\n",
            ToolSetup().With("DOS_DRIVE_C", tree.Path("c")).With("DOS_DRIVE_A", tree.Path("a")));
        ExpectCleanEnd(end);
        if (c.removesOld) {
            EXPECT_EQ(end.output, kPrompts + walk + "Removing " + c.name + "\n");
        } else {
            EXPECT_EQ(end.output, kPrompts + "Error changing to " + c.name + "\n");
        }
        EXPECT_EQ(Exists(tree.Path("c/OLD")), !c.removesOld);
        EXPECT_TRUE(Exists(tree.Path("c/KEEP")));
        // This takes LINK away too; left in place, it would make the symlink call of the next case
        // fail.
        RunCommand({"rm", "-rf", tree.Path("c")});
    }
}

TEST_F(KilltreeTest, ADriveNamedAloneThatIsNotReadyHasNothingToRemove) {
    tree.Dir("empty");
    struct Case {
        std::string drive;  // mapped to it, or unmapped when empty
        std::string output;
    };
    // A drive letter alone is treated differently from a path on the drive: if the mapped
    // directory is missing or empty, nothing follows the prompts. An empty mapping counts as none
    // and gives the error.
    for (const Case& c : {Case{tree.Path("missing"), ""}, Case{tree.Path("empty"), ""},
                          Case{"", "Error changing to A:\n"}}) {
        SCOPED_TRACE(c.drive);
        const ToolEnd end = Run("A:\ny\n", ToolSetup().With("DOS_DRIVE_A", c.drive));
        ExpectCleanEnd(end);
        EXPECT_EQ(end.output, kPrompts + c.output);
    }
    EXPECT_TRUE(Exists(tree.Path("empty")));
}

TEST_F(KilltreeTest, ADriveRootIsEmptiedButStays) {
    const std::string walk = MakeExampleTree("c/OLD");
    const ToolEnd end = Run("C:\\\ny\n", ToolSetup().With("DOS_DRIVE_C", tree.Path("c")));
    ExpectCleanEnd(end);
    // The step up from a root fails, so the last line is the walk's own.
    EXPECT_EQ(end.output, kPrompts + walk + "Removing OLD\n");
    EXPECT_TRUE(Exists(tree.Path("c")));
    EXPECT_TRUE(EntriesInOrder(tree.Path("c")).empty());
}

// Failures need a user whom permissions stop: root runs the tool as nobody.
class KilltreeFailureTest : public KilltreeTest {
  protected:
    // The scratch folder is opened to everybody because the tool may run as another user. A skip
    // raised here also keeps the body of the test from running.
    void SetUp() override {
        chmod(tree.Path().c_str(), 0777);
        if (geteuid() != 0) return;
        if (const std::string why = AnotherUserUnavailable(tree.Path()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        user_ = kNobody;
    }
    // Only its owner (or root) may change a file's mode, so a file whose mode the tool is expected
    // to set must belong to the tool's user. Without another user it already does.
    void OwnByToolUser(const std::string& path) {
        if (user_) {
            ASSERT_EQ(chown(path.c_str(), *user_, *user_), 0);
        }
    }
    ToolEnd RunAsUser(const std::string& input) {
        return Run(input, ToolSetup().As(user_).Reaching(tree.Path()));
    }

    // Empty unless the tests run as root; the tool then runs as the tests' own user, whom
    // permissions stop already.
    std::optional<uid_t> user_;
};

TEST_F(KilltreeFailureTest, AFileThatCannotBeDeletedStopsTheWalk) {
    tree.Dir("OLD", 0777);
    tree.Dir("OLD/LOCKED");
    const std::string stuck = tree.File("OLD/LOCKED/stuck", "x", 0444);
    OwnByToolUser(stuck);
    // Deleting an entry takes write permission on its directory, so 0555 lets the walk enter and
    // list LOCKED but not empty it. It is set last, as it could otherwise stop the test's own user
    // from making the file.
    chmod(tree.Path("OLD/LOCKED").c_str(), 0555);

    const ToolEnd end = RunAsUser("OLD\ny\n");

    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + "Removing file: stuck\nUnable to delete\n");
    struct stat details {};
    ASSERT_EQ(stat(stuck.c_str(), &details), 0);
    // Its attributes were set for the deletion, as DOS does.
    EXPECT_EQ(details.st_mode & 0777, 0644u);
}

TEST_F(KilltreeFailureTest, AFailedDeletionLeavesTheModeOfAFileWithOtherLinks) {
    tree.Dir("OLD/LOCKED");
    const std::string stuck = tree.File("OLD/LOCKED/stuck", "x", 0444);
    OwnByToolUser(stuck);
    // The mode belongs to the file and not to one of its names, so a change made through stuck
    // would show at outside-link too. With a link count of 2 the mode has to stay 0444, where the
    // single link of the test before ends at 0644.
    ASSERT_EQ(link(stuck.c_str(), tree.Path("outside-link").c_str()), 0);
    chmod(tree.Path("OLD/LOCKED").c_str(), 0555);

    const ToolEnd end = RunAsUser("OLD\ny\n");

    EXPECT_EQ(end.output, kPrompts + "Removing file: stuck\nUnable to delete\n");
    struct stat details {};
    ASSERT_EQ(stat(stuck.c_str(), &details), 0);
    EXPECT_EQ(details.st_mode & 0777, 0444u);
}

TEST_F(KilltreeFailureTest, ASubdirectoryThatCannotBeEnteredStopsTheWalk) {
    tree.Dir("OLD", 0777);
    tree.Dir("OLD/SEALED", 0000);
    const ToolEnd end = RunAsUser("OLD\ny\n");
    ExpectCleanEnd(end);
    // No "Removing OLD" follows: the walk ends at the first entry it cannot enter and leaves the
    // directories above it alone.
    EXPECT_EQ(end.output, kPrompts + "Error changing to SEALED\n");
    EXPECT_TRUE(Exists(tree.Path("OLD/SEALED")));
}

TEST_F(KilltreeFailureTest, ASubdirectoryThatCannotBeRemovedStopsTheWalk) {
    tree.Dir("OLD/SUB", 0777);
    tree.File("OLD/SUB/f");
    // SUB itself is writable, so f goes; taking SUB out needs write permission on OLD, which 0555
    // denies.
    chmod(tree.Path("OLD").c_str(), 0555);
    const ToolEnd end = RunAsUser("OLD\ny\n");
    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + "Removing file: f\nRemoving SUB\nUnable to delete\n");
    EXPECT_TRUE(Exists(tree.Path("OLD/SUB")));
}

TEST_F(KilltreeFailureTest, ANamedDirectoryThatCannotBeRemovedStaysEmpty) {
    tree.Dir("P/OLD", 0777);
    tree.File("P/OLD/f");
    chmod(tree.Path("P").c_str(), 0555);
    const ToolEnd end = RunAsUser("P/OLD\ny\n");
    ExpectCleanEnd(end);
    // The same obstacle as for a subdirectory, but at the directory the user named: here its line
    // comes last and no "Unable to delete" is printed.
    EXPECT_EQ(end.output, kPrompts + "Removing file: f\nRemoving P/OLD\n");
    EXPECT_TRUE(Exists(tree.Path("P/OLD")));
    EXPECT_TRUE(EntriesInOrder(tree.Path("P/OLD")).empty());
}

TEST_F(KilltreeFailureTest, ANamedDirectoryInAParentThatCannotBeListedIsRemoved) {
    tree.Dir("P/OLD", 0777);
    tree.File("P/OLD/f");
    // 0333 grants writing and searching but not reading. An entry whose name is known can be
    // removed from such a parent, so the tool must manage without listing it.
    chmod(tree.Path("P").c_str(), 0333);
    const ToolEnd end = RunAsUser("P/OLD\ny\n");
    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + "Removing file: f\nRemoving P/OLD\n");
    EXPECT_FALSE(Exists(tree.Path("P/OLD")));
}

// Waits until the process sleeps in write(), its output full: then a whole
// buffer of lines is pending. False when the system does not tell.
bool WaitUntilWaitingToWrite(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream call(proc + "/syscall"), stat(proc + "/stat");
        std::string number, status;  // "running" while it runs
        // Either file may be unreadable, because the process is gone or the system withholds it.
        // That returns false at once instead of using up the 20 seconds; a timeout gives false as
        // well.
        if (!(call >> number) || !std::getline(stat, status)) return false;
        // The state letter follows the program name in parentheses, and that name may itself hold
        // blanks or parentheses, hence the search from the end. In "12 (killtree) S 1" the match
        // is at the closing parenthesis and the S two places on.
        const size_t state = status.rfind(") ");
        if (number == std::to_string(SYS_write) && state != std::string::npos &&
            status[state + 2] == 'S') {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class KilltreeCtrlCTest : public KilltreeTest {
  protected:
    // The lines of this many files come to about 489000 bytes (21 to 25 for each), far more than
    // the 65536 a Linux pipe holds by default. A tool whose output nobody reads therefore has to
    // block before it is done.
    static constexpr int kFiles = 20000;

    void SetUp() override {
        tree.Dir("BIG");
        const int big = open(tree.Path("BIG").c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < kFiles; ++i) {
            close(openat(big, ("file" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
        }
        close(big);
    }

    // Checks that the walk was cut short and that every file it removed
    // has its line in the output.
    void ExpectALineForEveryRemovedFile(const std::string& output) {
        const std::vector<std::string> entriesLeft = EntriesInOrder(tree.Path("BIG"));
        const std::set<std::string> left(entriesLeft.begin(), entriesLeft.end());
        // Both bounds matter: no file left would mean the signal came too late, and all of them
        // left that the walk never began.
        EXPECT_GT(left.size(), 0u);
        EXPECT_LT(left.size(), static_cast<size_t>(kFiles));
        std::set<std::string> logged;
        const std::string prefix = "Removing file: ";
        for (size_t at = 0; (at = output.find(prefix, at)) != std::string::npos;) {
            const size_t end = output.find('\n', at);
            // A last line without its newline was cut off and does not count as logged.
            if (end == std::string::npos) break;
            logged.insert(output.substr(at + prefix.size(), end - at - prefix.size()));
            at = end;
        }
        std::vector<std::string> unlogged;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "file" + std::to_string(i);
            // A name that is logged but still on disk is accepted, as the line comes before the
            // deletion; only a file gone without a line is an error.
            if (left.count(name) == 0 && logged.count(name) == 0) unlogged.push_back(name);
        }
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(unlogged.empty())
            << unlogged.size() << " removed without a line, such as " << unlogged.front();
    }
};

TEST_F(KilltreeCtrlCTest, CtrlCEndsTheToolWithExitCode255) {
    {
        // At a prompt.
        ToolProcess tool(ToolPath("killtree"), {}, ToolSetup().In(tree.Path()));
        ASSERT_TRUE(tool.WaitForOutput("Name of directory to remove: "));
        kill(tool.Pid(), SIGINT);
        const ToolEnd end = tool.Finish();
        // Exited with 255, not killed by SIGINT: the tool has to catch the signal and end by
        // itself.
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 255);
    }
    {
        // During the walk, while it waits for the pipe that is no longer
        // read: its lines still come out once they are read.
        ToolProcess tool(ToolPath("killtree"), {}, ToolSetup().In(tree.Path()));
        tool.Send("BIG\ny\n");
        ASSERT_TRUE(tool.WaitForOutput("Removing file: "));
        // If the system does not tell, the signal is sent all the same, perhaps at another point
        // of the walk; what is checked afterwards does not change.
        if (!WaitUntilWaitingToWrite(tool.Pid())) {
            std::cerr << "cannot tell whether killtree waits for its output\n";
        }
        kill(tool.Pid(), SIGINT);
        const ToolEnd end = tool.Finish();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 255);
        ExpectALineForEveryRemovedFile(end.output);
    }
}

// True once no SIGINT waits to be handled by the process.
bool WaitUntilCtrlCHandled(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        bool pending = false, read = false;
        while (std::getline(status, line)) {
            // SigPnd covers signals sent to the thread and ShdPnd those sent to the whole process,
            // as kill() does, so both are looked at.
            if (!line.starts_with("SigPnd:") && !line.starts_with("ShdPnd:")) continue;
            read = true;
            // Both labels are 7 characters long, and stoull skips the blank space after them.
            // Signal n is bit n - 1 of the hex mask: SIGINT is 2, so a mask of 2 means it is
            // pending.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            pending = pending || (mask & (1ULL << (SIGINT - 1))) != 0;
        }
        // Neither label was found, so the process is gone or /proc cannot be read, and nothing can
        // be said about the signal.
        if (!read) return false;
        if (!pending) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(KilltreeCtrlCTest, ASecondCtrlCEndsItWhileItWaitsForItsOutput) {
    ToolProcess tool(ToolPath("killtree"), {}, ToolSetup().In(tree.Path()));
    tool.Send("BIG\ny\n");
    ASSERT_TRUE(tool.WaitForOutput("Removing file: "));
    if (!WaitUntilWaitingToWrite(tool.Pid())) {
        GTEST_SKIP() << "cannot tell whether killtree waits for its output";
    }
    kill(tool.Pid(), SIGINT);
    // A second SIGINT sent while the first is still pending would merge with it, since ordinary
    // signals are not queued. The test has to see the first one taken before it sends another.
    ASSERT_TRUE(WaitUntilCtrlCHandled(tool.Pid()));
    // The first Ctrl-C waits for the output to be read; nobody reads it.
    ASSERT_TRUE(WaitUntilWaitingToWrite(tool.Pid()));
    kill(tool.Pid(), SIGINT);
    siginfo_t ended{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child still runs, so a
    // nonzero value marks its end.
    while (ended.si_pid == 0 && std::chrono::steady_clock::now() < deadline) {
        // Left for Finish() to reap.
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(tool.Pid()), &ended, WEXITED | WNOHANG | WNOWAIT),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // CLD_EXITED tells an exit from a death by signal, which would be CLD_KILLED.
    EXPECT_EQ(ended.si_code, CLD_EXITED);
    EXPECT_EQ(ended.si_status, 255);
    tool.Finish();
}

TEST_F(KilltreeCtrlCTest, OutputToAFileKeepsEveryLineOfWhatWasRemoved) {
    const std::string log = tree.Path("log");
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(output, 0);
    const pid_t pid = StartKilltree(tree.Path(), output, "BIG\ny\n");
    close(output);
    ASSERT_GT(pid, 0);
    // Waits until more files are gone than the file has lines: then lines
    // are waiting in the tool's buffer.
    const auto linesInLog = [&] {
        std::ifstream file(log);
        return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(),
                          '\n');
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // The directory is counted before the log, so lines written in between can only narrow the
        // gap. More than 100 files ahead therefore means lines held back by the tool; 5000 files
        // gone and 4800 lines logged would do.
        const auto removed = kFiles - static_cast<long>(EntriesInOrder(tree.Path("BIG")).size());
        if (removed > linesInLog() + 100 && linesInLog() > 0) break;
    }
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    // Opened only after the process has been reaped, so that whatever it wrote on its way out is
    // included.
    std::ifstream file(log);
    const std::string written((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    ExpectALineForEveryRemovedFile(written);
}

TEST_F(KilltreeTest, AClosedOutputEndsItQuietly) {
    MakeExampleTree();
    ToolProcess tool(ToolPath("killtree"), {}, ToolSetup().In(tree.Path()));
    tool.CloseOutput();
    tool.Send("OLD\ny\n");
    const ToolEnd end = tool.Finish();
    // The run has to count as exited with code 0, so a SIGPIPE from the closed output must not
    // kill the tool.
    ExpectCleanEnd(end);
    // Nobody saw the prompt, so nothing was confirmed.
    EXPECT_TRUE(Exists(tree.Path("OLD/A.TXT")));
}

TEST_F(KilltreeTest, ANameLongerThanALineHoldsIsNotCutShort) {
    // The first 255 characters name a directory of their own.
    const std::string first(200, 'p');
    const std::string second(100, 'q');
    tree.Dir(first + "/" + second);
    // The typed name has 200 + 1 + 100 = 301 characters, and the prefix is the 200 p, the slash
    // and 54 q. It is split in two because one component may have no more than 255 bytes. A tool
    // that went on with the shortened name would remove this directory and its f.
    const std::string prefix = (first + "/" + second).substr(0, 255);
    tree.Dir(prefix);
    tree.File(prefix + "/f");

    const ToolEnd end = Run(first + "/" + second + "\ny\n");

    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + "Error changing to " + prefix + "\n");
    EXPECT_TRUE(Exists(tree.Path(prefix + "/f")));
}

TEST_F(KilltreeTest, HelpAndVersionPrintAndOtherArgumentsAreIgnored) {
    const ToolEnd help = RunTool(ToolPath("killtree"), {"--help"}, {});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: killtree")) << help.output;
    const ToolEnd version = RunTool(ToolPath("killtree"), {"--version"}, {});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.starts_with("killtree (Tipstream Volume 6) ")) << version.output;

    const std::string walk = MakeExampleTree();
    // "-rf OLD" neither names the tree nor skips the questions: both prompts still appear and the
    // answers come from the input.
    const ToolEnd end =
        RunTool(ToolPath("killtree"), {"-rf", "OLD"}, ToolSetup().In(tree.Path()), "OLD\ny\n");
    ExpectCleanEnd(end);
    EXPECT_EQ(end.output, kPrompts + walk + "Removing OLD\n");
}

}  // namespace
