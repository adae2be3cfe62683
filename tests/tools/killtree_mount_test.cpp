// killtree never enters a mount point inside the tree: it stops there as at
// a directory that cannot be removed. The mounts are made in a user and
// mount namespace of the test's own, so they exist for the test alone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "own_namespaces.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

const std::string kPrompts = "Name of directory to remove: Are you sure? (Y/N): ";
constexpr int kFilesBehind = 3;

enum class Mount { BindOfAFolder, Tmpfs };

struct MountedRun {
    std::string output;
    int behindBefore = -1;  // files seen through the mount point
    int behindAfter = -1;
    bool victimKept = false;
};

int CountEntries(const std::string& path) {
    return static_cast<int>(EntriesInOrder(path).size());
}

// Mounts a file system holding kFilesBehind files on victim/mnt, in a child
// of its own namespaces, and runs killtree on victim there. Nothing when
// the system gives no such namespace.
std::optional<MountedRun> RunOnTreeWithMount(const ScratchFolder& tree, Mount kind) {
    const std::string sent = tree.Dir("SENT");
    const std::string mountPoint = tree.Dir("victim/mnt");
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (!EnterOwnNamespaces()) _exit(100);
        const bool mounted =
            kind == Mount::BindOfAFolder
                ? mount(sent.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) == 0
                : mount("none", mountPoint.c_str(), "tmpfs", 0, nullptr) == 0;
        if (!mounted) _exit(100);
        for (int i = 0; i < kFilesBehind; ++i) {
            tree.File("victim/mnt/kept" + std::to_string(i));
        }
        tree.File("before", std::to_string(CountEntries(mountPoint)));
        const ToolEnd end =
            RunTool(ToolPath("killtree"), {}, ToolSetup().In(tree.Path()), "victim\ny\n");
        tree.File("output", end.output);
        tree.File("after", std::to_string(CountEntries(mountPoint)));
        _exit(end.exited && end.exitCode == 0 ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
    if (WEXITSTATUS(status) == 100) return std::nullopt;
    MountedRun run;
    run.output = tree.Read("output");
    run.behindBefore = std::stoi("0" + tree.Read("before"));
    run.behindAfter = std::stoi("0" + tree.Read("after"));
    run.victimKept = Exists(tree.Path("victim/mnt"));
    return run;
}

TEST(KilltreeMountTest, AMountPointInsideTheTreeIsNeverEntered) {
    struct Case {
        const char* label;
        Mount kind;
    };
    for (const Case& c : {Case{"a folder bound there (same device)", Mount::BindOfAFolder},
                          Case{"a tmpfs mounted there", Mount::Tmpfs}}) {
        SCOPED_TRACE(c.label);
        ScratchFolder tree;
        const std::optional<MountedRun> run = RunOnTreeWithMount(tree, c.kind);
        if (!run) GTEST_SKIP() << "no user and mount namespace here";
        EXPECT_EQ(run->output, kPrompts + "Removing mnt\nUnable to delete\n");
        EXPECT_EQ(run->behindBefore, kFilesBehind);
        EXPECT_EQ(run->behindAfter, kFilesBehind) << "every file behind the mount is kept";
        EXPECT_TRUE(run->victimKept);
        if (c.kind == Mount::BindOfAFolder) {
            EXPECT_EQ(CountEntries(tree.Path("SENT")), kFilesBehind);
        }
    }
}

}  // namespace
