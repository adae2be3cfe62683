/*
 * Checks that emptying a directory through TreeWalk announces each entry while it still exists,
 * and a directory's contents ahead of the directory itself. Each test builds a tree, notes the
 * file system's own directory order, and passes an open descriptor to EmptyDirectory. That order
 * has to be read before the walk, which destroys it. The logs look at the disk from inside the
 * walk's callbacks, so they see the tree as it is at the moment of each announcement; the tests
 * compare the collected lines afterwards.
 */
#include "killtree/tree_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/unique_fd.h"
#include "scratch_folder.h"

namespace {

// Records what the walk announces, and whether the entry was still there.
class RecordingLog : public RemovalLog {
  public:
    explicit RecordingLog(std::string directory) : directory_(std::move(directory)) {}

    void RemovingFile(std::string_view name) override { Record("file ", name); }
    void RemovingDirectory(std::string_view name) override { Record("dir ", name); }

    std::vector<std::string> lines;
    std::vector<std::string> goneBeforeTheirLine;

  private:
    void Record(const std::string& kind, std::string_view name) {
        lines.push_back(kind + std::string(name));
        // Names are unique across this tree, so a search finds the entry.
        if (!Present(directory_, std::string(name))) goneBeforeTheirLine.emplace_back(name);
    }
    // Searches the whole tree below the directory. Using lstat keeps it from following a symbolic
    // link out of the tree.
    static bool Present(const std::string& directory, const std::string& name) {
        for (const auto& entry : EntriesInOrder(directory)) {
            if (entry == name) return true;
            const std::string below = directory + "/" + entry;
            struct stat details {};
            if (lstat(below.c_str(), &details) == 0 && S_ISDIR(details.st_mode) &&
                Present(below, name)) {
                return true;
            }
        }
        return false;
    }

    std::string directory_;
};

TEST(TreeWalkTest, EveryEntryIsAnnouncedJustBeforeItGoesAndTheWalkPrintsNothing) {
    ScratchFolder tree;
    tree.Dir("OLD/SUB/DEEP");
    tree.File("OLD/SUB/DEEP/c");
    tree.File("OLD/SUB/b");
    tree.File("OLD/a");
    // Depth first, in the directory order the file system gives.
    std::vector<std::string> sub = {"file c", "dir DEEP"};
    // Here `first` says that the subdirectory is listed first, so the file's line goes behind the
    // subdirectory's block, otherwise ahead of it. With DEEP first, SUB gives "file c", "dir
    // DEEP", "file b"; otherwise "file b", "file c", "dir DEEP".
    const auto place = [](std::vector<std::string>& lines, bool first, const std::string& line) {
        lines.insert(first ? lines.end() : lines.begin(), line);
    };
    // SUB holds just two entries, so knowing the front one settles the order.
    place(sub, EntriesInOrder(tree.Path("OLD/SUB")).front() == "DEEP", "file b");
    // A directory's own line follows all of its contents, so this is added only once b has been
    // placed.
    sub.push_back("dir SUB");
    // OLD gets no line of its own: the walk is expected to empty it, not to announce it.
    std::vector<std::string> expected = sub;
    place(expected, EntriesInOrder(tree.Path("OLD")).front() == "SUB", "file a");

    RecordingLog log(tree.Path("OLD"));
    TreeWalk walk(log);
    UniqueFd old(open(tree.Path("OLD").c_str(), O_RDONLY | O_DIRECTORY));
    testing::internal::CaptureStdout();
    const WalkOutcome outcome = walk.EmptyDirectory(old.Get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(outcome.end, WalkEnd::Emptied);
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(log.goneBeforeTheirLine.empty()) << testing::PrintToString(log.goneBeforeTheirLine);
    EXPECT_TRUE(EntriesInOrder(tree.Path("OLD")).empty());
}

// Records each line with the inode of its entry, looked up as the line is
// announced: the entry must still be there. Names are unique in the tree.
class InodeLog : public RemovalLog {
  public:
    explicit InodeLog(std::string top) : top_(std::move(top)) {}

    void RemovingFile(std::string_view name) override { Record("file ", name); }
    void RemovingDirectory(std::string_view name) override { Record("dir ", name); }

    struct Line {
        std::string text;
        ino_t inode;  // 0 when the entry was already gone
    };
    std::vector<Line> lines;

  private:
    // Works out the path from the name instead of searching, which keeps each lookup cheap in a
    // tree of 1,705 entries.
    void Record(const std::string& kind, std::string_view name) {
        // Top-level names start with "t", those one level down with "s".
        const std::string path =
            name.front() == 't' ? top_ + "/" + std::string(name) : Below(std::string(name));
        struct stat details {};
        lines.push_back(
            {kind + std::string(name), lstat(path.c_str(), &details) == 0 ? details.st_ino : 0});
    }
    // For "s3-17" the dash is at index 2, so the digits taken are "3" and the path ends in
    // "t-dir3/s3-17".
    std::string Below(const std::string& name) const {
        // "s<dir>-<n>" lives in the top-level directory "t-dir<dir>".
        return top_ + "/t-dir" + name.substr(1, name.find('-') - 1) + "/" + name;
    }
    std::string top_;
};

TEST(TreeWalkTest, ALargeDirectoryGoesInBatchesInDirectoryOrder) {
    struct Case {
        std::string label;
        BatchLimits limits;
        bool wholeInOneBatch;  // so the top level's lines follow the directory as it was read
    };
    // The top level holds 1,505 entries, below 10000 but well above 64. Their names add up to
    // 6,420 characters, which is more than 4096.
    const std::vector<Case> cases = {
        {"one batch", {.mostEntries = 10000}, true},
        {"batches of 64", {.mostEntries = 64}, false},
        {"batches bounded by their names", {.mostNameBytes = 4096}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder tree;
        const std::string top = tree.Dir("OLD");
        // A set, because the order across batches is not fixed here; the loop over the lines
        // checks repeats and grouping separately.
        std::set<std::string> expected;
        for (int i = 0; i < 1500; ++i) {
            tree.File("OLD/t" + std::to_string(i));
            expected.insert("file t" + std::to_string(i));
        }
        for (int d = 0; d < 5; ++d) {
            const std::string dir = "t-dir" + std::to_string(d);
            tree.Dir("OLD/" + dir);
            expected.insert("dir " + dir);
            for (int i = 0; i < 40; ++i) {
                const std::string name = "s" + std::to_string(d) + "-" + std::to_string(i);
                tree.File("OLD/" + dir + "/" + name);
                expected.insert("file " + name);
            }
        }

        const std::vector<std::string> directoryOrder = EntriesInOrder(top);
        InodeLog log(top);
        TreeWalk walk(log, c.limits);
        UniqueFd old(open(top.c_str(), O_RDONLY | O_DIRECTORY));
        EXPECT_EQ(walk.EmptyDirectory(old.Get()).end, WalkEnd::Emptied);

        EXPECT_TRUE(EntriesInOrder(top).empty());
        std::set<std::string> announced;
        std::vector<std::string> topNames;
        for (size_t i = 0; i < log.lines.size(); ++i) {
            const auto& line = log.lines[i];
            EXPECT_NE(line.inode, 0u) << line.text << " was gone before its line";
            EXPECT_TRUE(announced.insert(line.text).second) << line.text << " twice";
            if (line.text.starts_with("dir ")) {
                // Depth first: its 40 files just before it.
                ASSERT_GE(i, 40u);
                // The digit starts at index 9, after "dir " and "t-dir": "dir t-dir3" gives "3".
                const std::string d = line.text.substr(9);
                // The assertion above keeps this unsigned subtraction from wrapping. Since
                // repeated lines are also rejected, 40 matching lines are all 40 files of that
                // directory.
                for (size_t j = i - 40; j < i; ++j) {
                    EXPECT_TRUE(log.lines[j].text.starts_with("file s" + d + "-")) << line.text;
                }
            }
            // Every directory below OLD is at the top level, so "dir " lines belong here, while
            // the "file s" lines one level down are left out.
            if (line.text.starts_with("file t") || line.text.starts_with("dir ")) {
                topNames.push_back(line.text.substr(line.text.find(' ') + 1));
            }
        }
        EXPECT_EQ(announced, expected);
        // The exact top-level order is compared only for the single batch; the other cases rely on
        // the checks above.
        if (c.wholeInOneBatch) {
            EXPECT_EQ(topNames, directoryOrder);
        }
    }
}

}  // namespace
