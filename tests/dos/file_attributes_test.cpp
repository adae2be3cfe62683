/*
 * Checks how entries of a real file system are reported as DOS attributes and status codes. Each
 * test builds its entries in a scratch folder and queries them through GetFileAttr and
 * IsPlainFile. The cases cover kinds of entries, hidden names, failures, and access by a user who
 * does not own the files.
 */
#include "dos/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "dos/io_status.h"
#include "other_user.h"
#include "scratch_folder.h"

namespace {
class Attributes : public ::testing::Test {
  protected:
    // For paths that must succeed. A failure is recorded with the path but does not stop the test,
    // so the remaining entries are still checked.
    uint8_t AttrOf(const std::string& path) {
        uint8_t attr = 0xFF;
        EXPECT_EQ(GetFileAttr(path, attr), dosOk) << path;
        return attr;
    }
    ScratchFolder dir;
};

TEST_F(Attributes, KindsOfEntries) {
    const std::string file = dir.File("TSDOS000.TIP", "text");
    const std::string fifo = dir / "FIFO";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(file.c_str(), (dir / "LINK.TIP").c_str()), 0);
    // Both links are expected to report the kind of their target, not a kind of their own.
    ASSERT_EQ(symlink(dir.Path().c_str(), (dir / "DIRLINK").c_str()), 0);

    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "SOCKET";
    {
        // Named from the folder: its whole path may be longer than an
        // address holds.
        const CurrentDirectoryChange inFolder(dir.Path());
        std::strcpy(address.sun_path, "SOCKET");
        // Binding creates the socket's entry in the folder; it stays there when the descriptor is
        // closed.
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }

    struct Case {
        std::string path;
        uint8_t kindBits;
        bool plainFile;
    } cases[] = {
        {file, faArchive, true},          {dir / "LINK.TIP", faArchive, true},
        {dir.Path(), faDirectory, false}, {dir / "DIRLINK", faDirectory, false},
        {fifo, faVolumeID, false},        {socketPath, faVolumeID, false},
        {"/dev/null", faVolumeID, false},
    };
    for (const auto& c : cases) {
        // Masks out the other bits, such as read-only, which depend on the permissions of the user
        // running the test.
        const uint8_t kind = AttrOf(c.path) & (faArchive | faDirectory | faVolumeID);
        EXPECT_EQ(kind, c.kindBits) << c.path;
        EXPECT_EQ(IsPlainFile(c.path), c.plainFile) << c.path;
    }
    close(sock);
}

TEST_F(Attributes, HiddenNamesBeginWithADot) {
    EXPECT_TRUE(AttrOf(dir.File(".profile", "")) & faHidden);
    EXPECT_FALSE(AttrOf(dir.File("visible", "")) & faHidden);
    // "." and ".." begin with a dot too but name directories in the ordinary way, so they must not
    // count as hidden.
    EXPECT_FALSE(AttrOf(dir / ".") & faHidden);
    EXPECT_FALSE(AttrOf(dir / "..") & faHidden);
}

TEST_F(Attributes, FailuresGiveTheDosStatusAndNoBits) {
    // The link itself exists; the lookup follows it and must report the missing target.
    ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "DANGLING").c_str()), 0);
    const std::string file = dir.File("plain", "");
    struct Case {
        std::string path;
        uint16_t status;
    } cases[] = {
        {dir / "TSDOS000.TIP", dosFileNotFound},
        {dir / "DANGLING", dosFileNotFound},
        {file + "/below", dosPathNotFound},
        {"", dosFileNotFound},
    };
    for (const auto& c : cases) {
        // Starts with all bits set, so the zero expected below proves that a failing call clears
        // the value.
        uint8_t attr = 0xFF;
        EXPECT_EQ(GetFileAttr(c.path, attr), c.status) << c.path;
        EXPECT_EQ(attr, 0) << c.path;
        EXPECT_FALSE(IsPlainFile(c.path)) << c.path;
    }
}

// A file the user may not write reads as read-only, and one inside a
// directory the user may not enter cannot be looked at at all.
TEST_F(Attributes, PermissionsOfAnotherUsersFiles) {
    if (const std::string why = AnotherUserUnavailable(dir.Path()); !why.empty())
        GTEST_SKIP() << why;
    // Lets the other user into the scratch folder; otherwise both lookups would fail there and not
    // at the entry being tested.
    chmod(dir.Path().c_str(), 0755);
    const std::string othersFile = dir.File("OTHERS.TIP", "x");
    chmod(othersFile.c_str(), 0644);
    // Only the owner may enter this directory, so the other user cannot look up the file inside,
    // whatever its own mode.
    ASSERT_EQ(mkdir((dir / "closed").c_str(), 0700), 0);
    const std::string unreachable = dir.File("closed/TSDOS000.TIP", "x");

    EXPECT_EQ(RunAsOrdinaryUser(dir.Path(),
                                [&] {
                                    uint8_t attr = 0;
                                    // 255 stands for a failed lookup and cannot be mistaken for
                                    // the two bits expected.
                                    return GetFileAttr(othersFile, attr) == dosOk ? attr : 255;
                                }),
              faArchive | faReadOnly);
    EXPECT_EQ(RunAsOrdinaryUser(dir.Path(),
                                [&] {
                                    uint8_t attr = 0;
                                    return GetFileAttr(unreachable, attr);
                                }),
              dosAccessDenied);
}
}  // namespace
