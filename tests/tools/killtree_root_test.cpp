// killtree never walks the root of the file system. The tool itself is run
// only where "/" is a scratch tmpfs of the test's own (a user and mount
// namespace), so that a broken refusal could remove nothing but copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "killtree/file_system_root.h"
#include "own_namespaces.h"
#include "scratch_folder.h"
#include "scratch_root.h"
#include "tool_process.h"

namespace {

bool NamesTheRoot(const FileSystemRoot& root, const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool is = root.IsOpenDirectory(fd);
    close(fd);
    return is;
}

// The check only looks at paths, so it runs on the real ones.
TEST(FileSystemRootTest, EverySpellingOfTheRootIsTheRootAndNothingElseIs) {
    ScratchFolder tree;
    const FileSystemRoot root;
    for (const std::string path : {"/", "//", "/tmp/..", "/.", "/./tmp/../"}) {
        EXPECT_TRUE(NamesTheRoot(root, path)) << path;
    }
    for (const std::string& path : {tree.Path(), std::string("/tmp"), tree.Dir("sub")}) {
        EXPECT_FALSE(NamesTheRoot(root, path)) << path;
    }
    EXPECT_FALSE(root.IsOpenDirectory(-1));
}

TEST(FileSystemRootTest, ABindMountOfTheRootIsTheRoot) {
    ScratchFolder tree;
    const std::string bind = tree.Dir("bind");
    const std::string plain = tree.Dir("plain");
    // The bind mount of the real root exists only in the child's own mount
    // namespace, and the check only looks at it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!EnterOwnNamespaces() ||
            mount("/", bind.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            _exit(100);
        }
        const FileSystemRoot root;
        _exit(NamesTheRoot(root, bind) && !NamesTheRoot(root, plain) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot bind-mount the root here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// What killtree printed for each name, and whether everything in the
// scratch root outlived the run.
struct RootedRun {
    std::string output;
    int exitCode = -1;
    bool everythingKept = false;
};

std::optional<RootedRun> RunKilltreeInScratchRoot(const ScratchFolder& tree,
                                                  const std::string& name) {
    const std::string program = ToolPath("killtree");
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return std::nullopt;
    const std::string answers = name + "\ny\n";
    if (write(input[1], answers.data(), answers.size()) != static_cast<ssize_t>(answers.size())) {
        return std::nullopt;
    }
    close(input[1]);
    const std::vector<std::string> markers = {"/KEEP", "/tmp/KEEP", "/OLD/SUB/KEEP"};
    const std::optional<int> result =
        RunInScratchRoot(tree.Path(), ProgramWithLibraries(program), [&] {
            mkdir("/OLD", 0755);
            mkdir("/OLD/SUB", 0755);
            for (const std::string& marker : markers) close(creat(marker.c_str(), 0644));
            const pid_t tool = fork();
            if (tool == 0) {
                dup2(input[0], STDIN_FILENO);
                dup2(output[1], STDOUT_FILENO);
                setenv("DOS_DRIVE_C", "/", 1);
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            if (tool < 0 || waitpid(tool, &status, 0) != tool || !WIFEXITED(status)) return 100;
            for (const std::string& marker : markers) {
                if (access(marker.c_str(), F_OK) != 0) return 50 + WEXITSTATUS(status);
            }
            return WEXITSTATUS(status);
        });
    close(input[0]);
    close(output[1]);
    if (!result) {
        close(output[0]);
        return std::nullopt;
    }
    RootedRun run;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, got);
    close(output[0]);
    run.everythingKept = *result < 50;
    run.exitCode = *result < 50 ? *result : *result - 50;
    return run;
}

TEST(KilltreeRootTest, TheFileSystemRootIsRefusedAndNothingIsRemoved) {
    const std::string prompts = "Name of directory to remove: Are you sure? (Y/N): ";
    for (const std::string name : {"/", "//", "/tmp/..", "/OLD/SUB/../..", "C:\\"}) {
        SCOPED_TRACE(name);
        ScratchFolder tree;
        const std::optional<RootedRun> run = RunKilltreeInScratchRoot(tree, name);
        if (!run) GTEST_SKIP() << "no user and mount namespace here";
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_EQ(run->output,
                  prompts + "Will not remove the root of the file system: " + name + "\n");
        EXPECT_TRUE(run->everythingKept);
    }
}

// The same scratch root lets a tree below "/" go, so the refusal above is
// the root check at work and not a tool that cannot run there.
TEST(KilltreeRootTest, ATreeInTheScratchRootIsRemoved) {
    ScratchFolder tree;
    const std::optional<RootedRun> run = RunKilltreeInScratchRoot(tree, "/OLD/SUB");
    if (!run) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(run->exitCode, 0);
    EXPECT_NE(run->output.find("Removing file: KEEP\nRemoving /OLD/SUB\n"), std::string::npos)
        << run->output;
    EXPECT_FALSE(run->everythingKept);
}

}  // namespace
