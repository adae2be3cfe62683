#include "textui/file_name_text.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

TEST(FileNameText, NamesShowThroughTheirGlyphsOrAReplacement) {
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xC3\xA9.txt", "caf\x82.txt"},                // UTF-8 é
        {"na\xC3\xAFve", "na\x8Bve"},                      // UTF-8 ï
        {"\xE2\x95\x94\xCF\x80", "\xC9\xE3"},              // box corner and pi have glyphs
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xA8\xA8"},          // no glyphs: one mark per character
        {"caf\xE9", "caf\xA8"},                            // Latin-1 é is no UTF-8
        {"a\xC3", "a\xA8"},                                // cut sequence
        {"\xC0\xAF\xED\xA0\x80", "\xA8\xA8\xA8\xA8\xA8"},  // overlong slash, surrogate
        {"a\nb\x1B[2J\x7F",
         "a\xA8"
         "b\xA8[2J\xA8"},  // controls never reach the screen
        {"\xC2\x9B"
         "31m",
         "\xA8"
         "31m"},                   // nor C1 controls
        {"\xE2\x98\xBA", "\x01"},  // the smiley has its glyph
    };
    for (const auto& c : cases) EXPECT_EQ(NameForScreen(c.bytes), c.shown) << c.bytes;
}

TEST(FileNameText, TypedTextBecomesUtf8) {
    EXPECT_EQ(NameFromScreen("caf\x82.txt"), "caf\xC3\xA9.txt");
    EXPECT_EQ(NameFromScreen("\xC9\xE3"), "\xE2\x95\x94\xCF\x80");
    EXPECT_EQ(NameFromScreen("A-z ~"), "A-z ~");
}

TEST(FileNameText, TypedPathsFindTheRealBytesOnDisk) {
    ScratchFolder t;
    t.Dir("caf\xE9");                   // Latin-1
    t.File("caf\xE9/bad\xFF");          // invalid UTF-8
    t.Dir("\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    const struct {
        std::string base;
        std::string typed;
        std::string path;
    } cases[] = {
        {t.Path(), "caf\xA8/bad\xA8", t / "caf\xE9/bad\xFF"},
        {t / "caf\xE9", "bad\xA8", t / "caf\xE9/bad\xFF"},
        {t / "caf\xE9", "../\xA8\xA8/new\x82", t / "\xE6\x97\xA5\xE6\x9C\xAC/new\xC3\xA9"},
        {t.Path(), "missing/x?", t / "missing/x?"},
        {"/", t / "caf\xA8/./bad\xA8", t / "caf\xE9/bad\xFF"},
        // Without a current directory, relative names stay relative.
        {"", "x.txt", "x.txt"},
        {"", "sub/../y", "y"},
        {"", "/abs", "/abs"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveTypedPath(c.base, c.typed), c.path) << c.typed;
}
