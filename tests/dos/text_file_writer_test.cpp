/*
 * Checks writing through a buffer to a file that is created or truncated. The tests follow a
 * writer from Create through its writes to Close, which reports the final status, and then use it
 * again for another file. Failures are provoked with bad paths, a FIFO, another user's file and
 * /dev/full, a Linux device that refuses every write for lack of space.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dos/io_status.h"
#include "dos/text_file.h"
#include "other_user.h"
#include "scratch_folder.h"

namespace {
class WriterFile : public ::testing::Test {
  protected:
    ScratchFolder dir;
};

TEST_F(WriterFile, CreatesOrTruncatesAndWritesEveryByte) {
    const std::string path = dir.File("LISTING.BAS", "an older and longer text");
    // A buffer of 5 makes writes both smaller and larger than the buffer.
    TTextFileWriter writer(5);
    ASSERT_EQ(writer.Create(path), dosOk);
    EXPECT_TRUE(writer.Write("10 PRINT\r\n"));
    EXPECT_TRUE(writer.Write("ab"));
    EXPECT_TRUE(writer.Write(""));
    EXPECT_TRUE(writer.Write(std::string("\0\x1a\xcd", 3)));
    EXPECT_TRUE(writer.Write("\r\n"));
    EXPECT_EQ(writer.Close(), dosOk);
    // The writes add up to 10 + 2 + 0 + 3 + 2 = 17 bytes. The length is given because the text
    // holds a NUL.
    EXPECT_EQ(ReadWholeFile(path), std::string("10 PRINT\r\nab\0\x1a\xcd\r\n", 17));

    // Creating and closing with no write between must still empty the existing file.
    ASSERT_EQ(writer.Create(path), dosOk);
    EXPECT_EQ(writer.Close(), dosOk);
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(WriterFile, NewFileGetsMode0666LessTheUmask) {
    const mode_t previous = umask(027);
    TTextFileWriter writer;
    const uint16_t status = writer.Create(dir / "NEW.TXT");
    // The umask belongs to the whole process, so it is put back before any assertion can leave the
    // test. 0666 less 027 is 0640.
    umask(previous);
    ASSERT_EQ(status, dosOk);
    EXPECT_EQ(writer.Close(), dosOk);
    struct stat info {};
    ASSERT_EQ(stat((dir / "NEW.TXT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(WriterFile, CreateReportsWhyItFailed) {
    TTextFileWriter writer;
    EXPECT_NE(writer.Create(dir / "missing/NEW.TXT"), dosOk);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.Create(dir.Path()), dosAccessDenied);
    // For an empty path the writer reports "path not found", where the reader reports "file not
    // found".
    EXPECT_EQ(writer.Create(""), dosPathNotFound);
    // A FIFO nobody reads is refused at once instead of blocking the open.
    const std::string fifo = dir / "FIFO";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(writer.Create(fifo), dosOk);
    EXPECT_EQ(writer.Close(), dosInvalidHandle);
}

TEST_F(WriterFile, AnotherUsersFileIsNotTruncated) {
    if (const std::string why = AnotherUserUnavailable(dir.Path()); !why.empty())
        GTEST_SKIP() << why;
    const std::string readOnly = dir.File("READONLY.TXT", "keep");
    chmod(readOnly.c_str(), 0644);
    // The folder is open to everyone, so only the file's own mode, 0644, can refuse the write.
    chmod(dir.Path().c_str(), 0777);
    EXPECT_EQ(RunAsOrdinaryUser(dir.Path(),
                                [&] {
                                    TTextFileWriter asUser;
                                    return asUser.Create(readOnly);
                                }),
              dosAccessDenied);
    EXPECT_EQ(ReadWholeFile(readOnly), "keep");
}

TEST(Writer, FailureSticksAndCloseReportsIt) {
    // Small writes stay in the buffer: the failure shows at the close.
    TTextFileWriter buffered;
    ASSERT_EQ(buffered.Create("/dev/full"), dosOk);
    EXPECT_TRUE(buffered.Write("line\r\n"));
    EXPECT_EQ(buffered.Close(), dosDiskFull);

    TTextFileWriter writer(4);
    ASSERT_EQ(writer.Create("/dev/full"), dosOk);
    EXPECT_TRUE(writer.Write("abc"));
    // "abc" fits in the buffer of 4, but five more bytes do not, so the device is written to and
    // the failure shows here. From then on even an empty Write returns false.
    EXPECT_FALSE(writer.Write("defgh"));
    EXPECT_TRUE(writer.Failed());
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Write(""));
    // Close reports the earlier failure and still lets go of the file, so a second Close finds
    // none.
    EXPECT_EQ(writer.Close(), dosDiskFull);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.Close(), dosInvalidHandle);

    // A new file starts without the old failure.
    ScratchFolder dir;
    ASSERT_EQ(writer.Create(dir / "OK.TXT"), dosOk);
    EXPECT_TRUE(writer.Write("fine"));
    EXPECT_EQ(writer.Close(), dosOk);
    EXPECT_EQ(ReadWholeFile(dir / "OK.TXT"), "fine");
}

TEST(Writer, WriteWithoutAFileFails) {
    TTextFileWriter writer;
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_EQ(writer.Close(), dosInvalidHandle);
}
}  // namespace
