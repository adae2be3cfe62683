/*
 * Fills scratch folders of different sizes, reads them back through DirectoryStream and compares
 * each entry with what lstat said beforehand. The expected names, types and inodes are collected
 * first, because one case deletes the files while the stream is still reading. Each folder is read
 * to its end, checked for lost or repeated names, then rewound and counted again. A second test
 * covers a descriptor that is no directory and a stream that has none.
 */
#include "common/directory_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

struct Folder {
    std::string label;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    bool removeEachAfterReading = false;
};

std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Names of 255 bytes, each different in its first bytes.
std::vector<std::string> Longest(int count) {
    std::vector<std::string> names;
    // The number comes first and the filling makes up the rest: "12" is followed by 253 times "n".
    for (const auto& number : Numbered("", count)) {
        names.push_back(number + std::string(255 - number.size(), 'n'));
    }
    return names;
}

TEST(DirectoryStreamTest, ReadsEveryEntryOnceWithItsTypeAndInode) {
    const std::vector<Folder> folders = {
        {"empty", {}, {}},
        {"one entry", {"only"}, {}},
        {"a file and a subdirectory", {"file"}, {"sub"}},
        // Some 40 bytes an entry: several bufferfuls.
        {"more than a buffer holds", Numbered("entry-number-", 3000), Numbered("dir-", 10)},
        {"names of 255 bytes", Longest(300), {}},
        {"entries removed while reading", Numbered("gone-", 3000), {}, true},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.label);
        ScratchFolder scratch;
        std::map<std::string, struct stat> expected;
        for (const auto& name : folder.files) scratch.File(name);
        for (const auto& name : folder.directories) scratch.Dir(name);
        for (const auto& name : EntriesInOrder(scratch.Path())) {
            ASSERT_EQ(lstat(scratch.Path(name).c_str(), &expected[name]), 0);
        }
        // Fails if a name was lost or used twice while the folder was set up, before the stream is
        // blamed for it.
        ASSERT_EQ(expected.size(), folder.files.size() + folder.directories.size());

        const int fd = open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ASSERT_GE(fd, 0);
        // The stream takes over the descriptor, so the test does not close it.
        DirectoryStream stream{UniqueFd(fd)};
        ASSERT_TRUE(stream.Open());
        std::map<std::string, int> seen;
        DirectoryEntry entry{};
        // Next returns false both at the end and on an error. Only errno tells them apart, so it
        // has to be 0 before the loop.
        errno = 0;
        while (stream.Next(entry)) {
            const std::string name = entry.name;
            ++seen[name];
            // The two dot entries are counted but are not in `expected`; their counts are checked
            // after the loop.
            if (IsDotOrDotDot(name)) continue;
            ASSERT_EQ(expected.count(name), 1u) << name;
            EXPECT_EQ(entry.inode, expected[name].st_ino) << name;
            EXPECT_EQ(entry.type, S_ISDIR(expected[name].st_mode) ? DT_DIR : DT_REG) << name;
            if (folder.removeEachAfterReading) {
                // Removing through the stream's own descriptor changes the directory under the
                // reader; entries not yet read must still all come, each once.
                ASSERT_EQ(unlinkat(stream.Fd(), entry.name, 0), 0) << name;
            }
        }
        EXPECT_EQ(errno, 0);
        // A stream at its end stays there until it is rewound.
        EXPECT_FALSE(stream.Next(entry));
        EXPECT_EQ(seen["."], 1);
        EXPECT_EQ(seen[".."], 1);
        seen.erase(".");
        seen.erase("..");
        ASSERT_EQ(seen.size(), expected.size());
        for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name;

        // Rewound, it reads from the top again: what is left, "." and "..".
        stream.Rewind();
        size_t again = 0;
        while (stream.Next(entry)) ++again;
        // The 2 are "." and "..". The folder with 3000 files and 10 directories gives 3012, the
        // emptied one just 2.
        EXPECT_EQ(again, 2 + (folder.removeEachAfterReading ? 0 : expected.size()));
    }
}

TEST(DirectoryStreamTest, AReadErrorEndsTheEntriesAndLeavesItsErrorNumber) {
    ScratchFolder scratch;
    // Opening a plain file for reading works; it is reading entries from it that fails, with
    // ENOTDIR.
    DirectoryStream file{UniqueFd(open(scratch.File("plain").c_str(), O_RDONLY))};
    DirectoryEntry entry{};
    errno = 0;
    EXPECT_FALSE(file.Next(entry));
    EXPECT_EQ(errno, ENOTDIR);

    DirectoryStream none;
    EXPECT_FALSE(none.Open());
    EXPECT_FALSE(none.Next(entry));
}

}  // namespace
