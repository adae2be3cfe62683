/*
 * Checks how a failure to open a drive's root becomes a DOS status, and when an empty directory
 * still counts as a ready drive. The second needs a real mount, so a child process makes one in
 * namespaces of its own and reports back through its exit code.
 */
#include "common/drive_readiness.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/mount_point.h"
#include "dos/io_status.h"
#include "own_namespaces.h"
#include "scratch_folder.h"

namespace {

TEST(DriveReadinessTest, OnlyAMissingDiskIsNotReady) {
    struct Case {
        int error;
        uint16_t status;
    };
    for (const Case& c : {Case{ENOENT, dosDriveNotReady}, Case{ENOMEDIUM, dosDriveNotReady},
                          Case{ENXIO, dosDriveNotReady}, Case{ENODEV, dosDriveNotReady},
                          Case{ENOTDIR, dosPathNotFound}, Case{ELOOP, dosPathNotFound},
                          Case{EACCES, dosAccessDenied}, Case{EIO, dosGeneralFailure},
                          Case{EROFS, dosWriteProtected}}) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(DriveRootFailureStatus(c.error), c.status);
    }
}

TEST(DriveReadinessTest, AnEmptyDirectoryIsReadyOnlyWithSomethingMountedOnIt) {
    ScratchFolder tree;
    const std::string empty = tree.Dir("empty");
    UniqueFd root;
    EXPECT_EQ(OpenDriveRoot(empty, root), dosDriveNotReady);
    EXPECT_FALSE(root.Valid());
    // The tree holds "empty" and so is not empty itself: it is ready without being a mount point.
    EXPECT_EQ(OpenDriveRoot(tree.Path(), root), dosOk);
    EXPECT_TRUE(root.Valid());
    EXPECT_FALSE(IsMountPoint(root.Get()));

    // An empty file system mounted there, in a mount namespace of a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!EnterOwnNamespaces() || mount("none", empty.c_str(), "tmpfs", 0, nullptr) != 0) {
            // 100 tells the parent that the mount was impossible, apart from 1 for a wrong answer.
            // _exit leaves without running the exit handlers copied from the test process.
            _exit(100);
        }
        UniqueFd mounted;
        _exit(OpenDriveRoot(empty, mounted) == dosOk ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Without the right to mount nothing has been tested, so this is a skip and not a failure.
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
