/*
 * Checks path handling and directory reading, the first on plain strings and the second on scratch
 * folders filled by the tests. Paths are resolved and split purely as text. Listings are compared
 * as whole ordered sequences, so a wrong order fails as surely as a missing or extra entry.
 */
#include "textui/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "textui/file_paths.h"

namespace {

std::vector<std::string> Names(const std::vector<TDirEntry>& entries) {
    std::vector<std::string> names;
    // The added slash lets one list of strings check both the order and which entries count as
    // directories.
    for (const TDirEntry& e : entries) names.push_back(e.isDirectory ? e.name + "/" : e.name);
    return names;
}

TEST(FilePaths, ResolveFoldsLexicallyRelativeToTheBase) {
    // Surplus ".." steps stop at the root, an absolute path replaces the base, and "~" is an
    // ordinary name, not the home directory.
    struct Case {
        const char* base;
        const char* typed;
        const char* resolved;
    } cases[] = {
        {"/home/u", "out.txt", "/home/u/out.txt"},
        {"/home/u", "a/../b", "/home/u/b"},
        {"/home/u", "./x/./y", "/home/u/x/y"},
        {"/home/u", "../v/z", "/home/v/z"},
        {"/home/u", "../../../..", "/"},
        {"/home/u", "sub/", "/home/u/sub"},
        {"/home/u", "a//b", "/home/u/a/b"},
        {"/home/u", "/etc/x", "/etc/x"},
        {"/home/u", "~", "/home/u/~"},
        {"/home/u", "~/x", "/home/u/~/x"},
        {"/home/u", "", "/home/u"},
        {"/", "..", "/"},
        {"/", "x", "/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.base, c.typed), c.resolved) << c.base << " + " << c.typed;
}

TEST(FilePaths, SplitAtTheLastSlash) {
    // The directory part keeps its slash, so "/x" gives "/" and stays distinct from a bare name,
    // whose directory part is empty.
    EXPECT_EQ(SplitPath("sub/*.txt").directory, "sub/");
    EXPECT_EQ(SplitPath("sub/*.txt").name, "*.txt");
    EXPECT_EQ(SplitPath("*.*").directory, "");
    EXPECT_EQ(SplitPath("*.*").name, "*.*");
    EXPECT_EQ(SplitPath("/a/b/").name, "");
    EXPECT_EQ(SplitPath("/x").directory, "/");
}

TEST(DirectoryListing, DirectoriesAlwaysThenMatchingFilesWithoutDotNames) {
    ScratchFolder t;
    for (const char* f : {"beta.BAT", "alpha.txt", "README", "Zed.txt", "zed.bat", ".hidden"})
        t.File(f);
    for (const char* d : {"sub", "Docs", ".git"}) t.Dir(d);
    // A link to a directory is listed among the directories, while one whose target does not exist
    // still appears, as a file.
    std::filesystem::create_directory_symlink(t / "sub", t / "link");
    std::filesystem::create_symlink(t / "gone", t / "dangling.txt");
    std::vector<TDirEntry> entries;
    ASSERT_TRUE(ReadDirectoryListing(t.Path(), "*.*", entries));
    // Names sort without regard to case within each group: README falls between dangling.txt and
    // zed.bat, and zed.bat precedes Zed.txt.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"../", "Docs/", "link/", "sub/", "alpha.txt", "beta.BAT",
                                        "dangling.txt", "README", "zed.bat", "Zed.txt"}));
    // The pattern filters files but not directories, and ignores case, so beta.BAT matches too.
    ASSERT_TRUE(ReadDirectoryListing(t.Path(), "*.bat", entries));
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"../", "Docs/", "link/", "sub/", "beta.BAT", "zed.bat"}));
    ASSERT_TRUE(ReadDirectoryListing(t.Path() + "/", "*.", entries));
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"../", "Docs/", "link/", "sub/", "README"}));
}

TEST(DirectoryListing, EntriesCarrySizeAndTime) {
    ScratchFolder t;
    t.File("five.txt", "12345");
    std::vector<TDirEntry> entries;
    ASSERT_TRUE(ReadDirectoryListing(t.Path(), "*", entries));
    // The parent entry comes first, which puts the file at index 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].size, 5u);
    EXPECT_NE(entries[1].modified, 0);
    EXPECT_FALSE(entries[1].isDirectory);
}

TEST(DirectoryListing, RootHasNoParentAndAMissingDirectoryFails) {
    std::vector<TDirEntry> entries;
    ASSERT_TRUE(ReadDirectoryListing("/", "*.*", entries));
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front().name, "..");
    ScratchFolder t;
    EXPECT_FALSE(ReadDirectoryListing(t / "missing", "*.*", entries));
    // The vector still held the root's entries from the call above, so this shows that a failed
    // read clears it.
    EXPECT_TRUE(entries.empty());
    t.File("plain");
    EXPECT_FALSE(ReadDirectoryListing(t / "plain", "*.*", entries));
}

}  // namespace
