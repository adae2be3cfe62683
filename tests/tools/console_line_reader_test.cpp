/*
 * Feeds byte strings and one real pipe to ConsoleLineReader and checks the lines that come back:
 * where a line ends, how much of it is kept and what a read gives once the input is over. The
 * in-memory source counts the bytes it hands out, so a test can also tell how far ahead the reader
 * has gone. Tests go on reading past the end, because such reads must give empty lines.
 */
#include "common/console_line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/console_input.h"

namespace {

// Bytes from a string; counts how many were taken.
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
    int NextByte() override {
        if (taken_ == bytes_.size()) return -1;
        // Goes through unsigned char so that byte 0xff comes out as 255 and not as -1, which means
        // the end.
        return static_cast<unsigned char>(bytes_[taken_++]);
    }
    size_t Taken() const { return taken_; }

  private:
    std::string bytes_;
    size_t taken_ = 0;
};

// Makes exactly `count` reads even if the input ends sooner, so a short input also shows the empty
// lines after it.
std::vector<std::string> ReadLines(const std::string& input, int count) {
    StringSource source(input);
    ConsoleLineReader reader(source);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(reader.ReadLine().text);
    return lines;
}

TEST(ConsoleLineReaderTest, SplitsAtEveryLineEndAndGivesEmptyLinesAfterTheEnd) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    // CR LF is one line end but LF CR is two, which is why "one\n\rtwo" has an empty line in the
    // middle. Byte 0x1a ends the whole input, not just its line: "three" is never seen.
    const std::vector<Case> cases = {
        {"one\ntwo\n", {"one", "two", "", ""}},
        {"one\r\ntwo\r\n", {"one", "two", "", ""}},
        {"one\rtwo\r", {"one", "two", "", ""}},
        {"one\r\rtwo", {"one", "", "two", ""}},
        {"one\n\rtwo", {"one", "", "two", ""}},
        {"one\n\ntwo", {"one", "", "two", ""}},
        {"\r\n\r\nx", {"", "", "x", ""}},
        {"last", {"last", "", "", ""}},
        {"", {"", "", "", ""}},
        {"one\x1atwo\nthree\n", {"one", "", "", ""}},
        {"\x1a\n", {"", "", "", ""}},
        {"one\n\x1atwo\n", {"one", "", "", ""}},
        {std::string(" \0\t\xff\n", 5), {std::string(" \0\t\xff", 4), "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        EXPECT_EQ(ReadLines(c.input, 4), c.lines);
    }
}

TEST(ConsoleLineReaderTest, KeepsAtMost255CharactersAndSkipsTheRestOfTheLine) {
    const std::string kept(255, 'k');
    for (const std::string& tail : {std::string(), std::string("x"), std::string(5000, 'y')}) {
        // A line of exactly 255 is not cut; one byte more is. Getting "next" afterwards shows that
        // the tail was consumed with its line end.
        StringSource source(kept + tail + "\r\nnext\n");
        ConsoleLineReader reader(source);
        const ConsoleLine first = reader.ReadLine();
        EXPECT_EQ(first.text, kept);
        EXPECT_EQ(first.cut, !tail.empty());
        const ConsoleLine second = reader.ReadLine();
        EXPECT_EQ(second.text, "next");
        EXPECT_FALSE(second.cut);
    }
}

TEST(ConsoleLineReaderTest, ALineEndingAtCrDoesNotWaitForTheNextByte) {
    StringSource source("name\r\nanswer\r");
    ConsoleLineReader reader(source);
    EXPECT_EQ(reader.ReadLine().text, "name");
    // Four letters and the CR: the LF is still unread. The next read drops it and takes "answer"
    // and its CR, 5 + 1 + 6 + 1 = 13.
    EXPECT_EQ(source.Taken(), 5u);
    EXPECT_EQ(reader.ReadLine().text, "answer");
    EXPECT_EQ(source.Taken(), 13u);
    // Every byte is taken, but only the next read meets the -1 that tells the end.
    EXPECT_FALSE(reader.InputEnded());
    EXPECT_EQ(reader.ReadLine().text, "");
    EXPECT_TRUE(reader.InputEnded());
}

TEST(ConsoleLineReaderTest, ReadsADescriptorToItsEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string input = std::string(10000, 'a') + "\nb\n";
    ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    FdByteSource source(fds[0]);
    ConsoleLineReader reader(source);
    EXPECT_TRUE(reader.ReadLine().cut);
    EXPECT_EQ(reader.ReadLine().text, "b");
    EXPECT_EQ(reader.ReadLine().text, "");
    EXPECT_TRUE(reader.InputEnded());
    close(fds[0]);
}

}  // namespace
