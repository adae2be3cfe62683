#include "killtree/tree_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    const auto place = [](std::vector<std::string>& lines, bool first, const std::string& line) {
        lines.insert(first ? lines.end() : lines.begin(), line);
    };
    place(sub, EntriesInOrder(tree.Path("OLD/SUB")).front() == "DEEP", "file b");
    sub.push_back("dir SUB");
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

}  // namespace
