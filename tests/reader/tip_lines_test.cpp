// How a tip's lines are kept: exactly the bytes read, nullptr for an empty
// line, and each line packed behind the one before as its length byte and
// its bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_session.h"
#include "tips/line_collection.h"
#include "tips/tip_text.h"

TEST(TipLines, HoldExactlyTheBytesRead) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != 0x1A) everyByte += static_cast<char>(b);
    const std::string y255(255, 'y');
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"empty lines", "a\r\n\r\n\r\nb\r\n\r\n", {"a", "", "", "b", ""}},
        {"255 bytes whole, 300 cut to 255",
         y255 + "\r\n" + std::string(300, 'z') + "\r\nend",
         {y255, std::string(255, 'z'), "end"}},
        {"every byte value but CR and Ctrl-Z",
         everyByte + "\r\n" + everyByte.substr(0, 3),
         {everyByte, everyByte.substr(0, 3)}},
    };
    for (const Case& c : cases) {
        TipDirectory tips;
        tips.Write("TSDOS000.TIP", c.file);
        TLineCollection lines(5, 5);
        TTipText text = LoadTipLines("TSDOS000", lines);
        ASSERT_EQ(text.status, 0) << c.name;
        ASSERT_EQ(lines.Count(), static_cast<int>(c.lines.size())) << c.name;
        size_t longest = 0;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& expected = c.lines[static_cast<size_t>(i)];
            EXPECT_EQ(lines.Line(i), expected) << c.name << " line " << i;
            EXPECT_EQ(lines.At(i) == nullptr, expected.empty()) << c.name << " line " << i;
            longest = std::max(longest, expected.size());
        }
        EXPECT_EQ(text.longest, longest) << c.name;
    }
}

TEST(TipLines, PackedOneAfterAnotherUpToTheCapacity) {
    // Every length from 0 to 255, over and over, and a byte that changes
    // from line to line so that no line can pass for another.
    auto textOf = [](int i) {
        return std::string(static_cast<size_t>(i % 256), static_cast<char>('!' + i % 90));
    };
    TLineCollection lines(5, 5);
    for (int i = 0; i < MaxCollectionSize; ++i) lines.Append(textOf(i));
    EXPECT_THROW(lines.Append("one too many"), TCollectionOverflow);
    ASSERT_EQ(lines.Count(), MaxCollectionSize);

    size_t bytes = 0;
    int newBlocks = 0;
    const unsigned char* next = nullptr;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string text = textOf(i);
        ASSERT_EQ(lines.Line(i), text) << "line " << i;
        const auto* stored = static_cast<const unsigned char*>(lines.At(i));
        if (text.empty()) {
            EXPECT_EQ(stored, nullptr) << "line " << i;
            continue;
        }
        // A line either follows the one before or opens a new block.
        if (stored != next) ++newBlocks;
        next = stored + 1 + text.size();
        bytes += 1 + text.size();
    }
    // Blocks are at least 1 KiB: a line of its own allocation would show
    // here as one new block a line.
    EXPECT_LE(newBlocks, static_cast<int>(bytes / 1024) + 1);
}
