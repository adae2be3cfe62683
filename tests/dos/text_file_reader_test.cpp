/*
 * Checks reading DOS text files in two ways, line by line and whole. One table of byte strings and
 * expected lines drives both: the line reader must give the listed lines at several buffer sizes,
 * and the whole-file reader must give the same bytes uncut up to the first Ctrl-Z. The other tests
 * cover a long file, the status for paths that cannot be opened, another user's private file, and
 * a reader that is reopened or closed. Files are made in a scratch folder that each test gets
 * anew.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos/io_status.h"
#include "dos/text_file.h"
#include "other_user.h"
#include "scratch_folder.h"

namespace {
// Asks for the end before each line, so an empty file gives no lines rather than one empty line. A
// final line without a line end still counts.
std::vector<std::string> ReadAllLines(TTextFileReader& reader) {
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(reader.ReadLine());
    return lines;
}

// The bytes are a std::string because a case may hold NUL; such a case must give its length, or
// the literal would stop at the NUL.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// A CR ends a line and takes at most one LF with it. In "a\r\r\nb" the first CR ends "a", the
// second ends an empty line and takes the LF, and "b" follows.
std::vector<LineCase> LineCases() {
    // 255 is the longest line kept. In the cases of 300 characters the last 45 are dropped, but
    // they are still searched for the CR or Ctrl-Z that ends them.
    const std::string x255(255, 'x');
    return {
        {"CR ends a line", "a\rb\r", {"a", "b"}},
        {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF is a character", "a\nb\r\nc", {"a\nb", "c"}},
        {"LF-only file is one line", "x\ny\nz\n", {"x\ny\nz\n"}},
        {"LF before CR stays in the line", "a\n\rb", {"a\n", "b"}},
        {"CR CR LF gives an empty line", "a\r\r\nb", {"a", "", "b"}},
        {"only one LF belongs to the line end", "a\r\n\nb", {"a", "\nb"}},
        {"Ctrl-Z in the middle of a line ends the file",
         "ab\x1a"
         "cd\r\nef",
         {"ab"}},
        {"Ctrl-Z at a line start ends the file", "ab\r\n\x1a\r\nmore", {"ab"}},
        {"Ctrl-Z between CR and LF ends the file", "ab\r\x1a\nmore", {"ab"}},
        {"a lone Ctrl-Z is an empty file", "\x1a", {}},
        {"empty lines are lines", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
        {"empty file", "", {}},
        {"no final line end", "a\r\nlast", {"a", "last"}},
        {"a lone CR is one empty line", "\r", {""}},
        {"NUL, ESC, tab and bell are kept",
         std::string("\0\x1b[2J\t\a", 7) + "\r\n",
         {std::string("\0\x1b[2J\t\a", 7)}},
        {"code page 437 bytes are kept", "\xb3\xc4\x82\xff\r\n", {"\xb3\xc4\x82\xff"}},
        {"a line of 255 is kept whole", x255 + "\r\nnext", {x255, "next"}},
        {"a line of 300 keeps its first 255",
         x255 + std::string(45, 'y') + "\r\nnext",
         {x255, "next"}},
        {"the dropped rest of a long line may end in a lone CR",
         x255 + std::string(45, 'y') + "\rnext",
         {x255, "next"}},
        {"a Ctrl-Z in the dropped rest still ends the file", x255 + "yy\x1ayy\r\nnext", {x255}},
    };
}

class ReaderFile : public ::testing::Test {
  protected:
    ScratchFolder dir;
};

// Small buffers put every line end and every Ctrl-Z across a buffer refill.
TEST_F(ReaderFile, LineRulesHoldForEveryBufferSize) {
    for (const auto& lineCase : LineCases()) {
        const std::string path = dir.File("case.TIP", lineCase.bytes);
        // With a buffer of 2, "a\r\nb\r\n" arrives as "a\r", "\nb" and "\r\n", so the reader has
        // to remember across a refill that an LF may still belong to the last CR.
        for (size_t bufferSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, textFileBufferSize}) {
            TTextFileReader reader(bufferSize);
            ASSERT_EQ(reader.Open(path), dosOk);
            EXPECT_EQ(ReadAllLines(reader), lineCase.lines)
                << lineCase.name << ", buffer of " << bufferSize;
            EXPECT_TRUE(reader.Eof());
            // Reading past the end gives an empty line, not the last one again, and does not count
            // as a read failure.
            EXPECT_EQ(reader.ReadLine(), "") << lineCase.name;
            EXPECT_FALSE(reader.ReadFailed());
        }
    }
}

// Read whole, a file is its bytes up to the first Ctrl-Z: the bytes that
// the line reader cuts into lines.
TEST_F(ReaderFile, WholeFileIsTheBytesUpToTheFirstCtrlZ) {
    // One object serves all the cases, so each Read must replace the text of the one before.
    TWholeTextFile whole;
    for (const auto& lineCase : LineCases()) {
        const std::string path = dir.File("case.TIP", lineCase.bytes);
        ASSERT_EQ(whole.Read(path), dosOk) << lineCase.name;
        // Without a Ctrl-Z, find gives npos and substr keeps the whole string. For "ab", Ctrl-Z,
        // "cd" it gives 2, which leaves "ab".
        EXPECT_EQ(whole.Text(), lineCase.bytes.substr(0, lineCase.bytes.find('\x1a')))
            << lineCase.name;
        EXPECT_FALSE(whole.ReadFailed());
    }
    // A large file, then a small one in the storage the large one left.
    std::string large;
    // This makes 1,188,890 bytes, so the small file read next would show any text left over.
    for (int i = 0; i < 100000; ++i) large += "line " + std::to_string(i) + "\r\n";
    ASSERT_EQ(whole.Read(dir.File("large.TIP", large)), dosOk);
    EXPECT_EQ(whole.Text(), large);
    ASSERT_EQ(whole.Read(dir.File("small.TIP", "small\x1a")), dosOk);
    EXPECT_EQ(whole.Text(), "small");
    ASSERT_EQ(whole.Read(dir.File("empty.TIP", "")), dosOk);
    EXPECT_EQ(whole.Text(), "");
}

TEST_F(ReaderFile, ReadsTwentyThousandLinesInOrder) {
    std::string bytes;
    // Even lines end in a lone CR and odd ones in CR LF, so the "l" after a lone CR must not be
    // taken as part of the line end.
    for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\r");
    const std::string path = dir.File("big.TIP", bytes);

    TTextFileReader reader;
    ASSERT_EQ(reader.Open(path), dosOk);
    std::string line;
    int count = 0;
    while (!reader.Eof()) {
        // The same string is passed each time, so ReadLine must replace its contents and not add
        // to them.
        reader.ReadLine(line);
        ASSERT_EQ(line, "line " + std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, 20000);
}

// Read line by line or whole, a file is opened by the same rules.
TEST_F(ReaderFile, OpenReportsTheDosStatusAndRefusesWhatIsNoFile) {
    // Nobody writes this FIFO: a blocking open or read would never return.
    const std::string fifo = dir / "TSFIFO00.TIP";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A missing last name is "file not found", while a path that leads through a plain file is
    // "path not found". Folders, FIFOs and devices are "access denied"; /dev/zero has no end, so
    // reading it whole would never finish.
    struct Case {
        std::string path;
        uint16_t status;
    } cases[] = {
        {dir / "TSDOS000.TIP", dosFileNotFound},
        {dir.File("plain", "x") + "/below", dosPathNotFound},
        {dir.Path(), dosAccessDenied},
        {"", dosFileNotFound},
        {fifo, dosAccessDenied},
        {"/dev/zero", dosAccessDenied},
    };
    TWholeTextFile whole;
    // Loads some text first, so the loop can see that a failed Read clears it.
    ASSERT_EQ(whole.Read(dir.File("before", "text read before")), dosOk);
    for (const Case& c : cases) {
        TTextFileReader reader;
        EXPECT_EQ(reader.Open(c.path), c.status) << c.path;
        EXPECT_FALSE(reader.IsOpen()) << c.path;
        EXPECT_EQ(whole.Read(c.path), c.status) << c.path;
        EXPECT_EQ(whole.Text(), "") << c.path;
    }
}

TEST_F(ReaderFile, AnotherUsersPrivateFileIsRefused) {
    if (const std::string why = AnotherUserUnavailable(dir.Path()); !why.empty())
        GTEST_SKIP() << why;
    const std::string secret = dir.File("secret.TIP", "x");
    chmod(secret.c_str(), 0600);
    // The other user may enter the folder, so the refusal can only come from the mode of the file.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(RunAsOrdinaryUser(dir.Path(),
                                [&] {
                                    TTextFileReader asUser;
                                    return asUser.Open(secret);
                                }),
              dosAccessDenied);
    EXPECT_EQ(RunAsOrdinaryUser(dir.Path(),
                                [&] {
                                    TWholeTextFile asUser;
                                    return asUser.Read(secret);
                                }),
              dosAccessDenied);
}

TEST_F(ReaderFile, ClosedOrReopenedReaderStartsAfresh) {
    TTextFileReader reader;
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadLine(), "");

    ASSERT_EQ(reader.Open(dir.File("first", "one\r\ntwo\r\n")), dosOk);
    EXPECT_EQ(reader.ReadLine(), "one");
    // Opened again without a Close while "two" is still unread; nothing of the first file may show
    // up in the second.
    ASSERT_EQ(reader.Open(dir.File("second", "three\x1a")), dosOk);
    EXPECT_EQ(ReadAllLines(reader), std::vector<std::string>{"three"});
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.Eof());
}
}  // namespace
