// tsview's shell commands, run as a program: on the bundled collection
// (found beside the program) and on a fixture with odd bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_commands.h"
#include "app_session.h"
#include "tips/listing_export.h"
#include "tips/tip_viewer.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    std::string out;
    std::string err;
    int code = -1;
};

// Runs a shell command line in dir, with LF-only UTF-8 expectations in mind.
Result RunIn(const fs::path& dir, const std::string& command) {
    Result r;
    fs::path errFile = dir / "stderr.txt";
    std::string line = "cd '" + dir.string() + "' && " + command + " 2>'" + errFile.string() + "'";
    if (FILE* p = ::popen(line.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.err = ReadFile(errFile);
    fs::remove(errFile);
    return r;
}

const std::string tsview = std::string(TIPSTREAM_BIN_DIR) + "/tsview";
const fs::path sourceTips = fs::path(TIPSTREAM_SOURCE_DIR) / "tips";

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

// Odd bytes: box characters, a NUL, a tab, a 300-character line, a listing
// with an upper-half byte and an empty line, and text after a Ctrl-Z.
const std::string oddTip = std::string("Box \xC9\xCD\xBB line\r\n") + std::string("NUL[\0]", 6) +
                           "\r\n" + std::string(300, 'x') + "\r\ntab\there\r\n" +
                           "---- BEGIN LISTING ----\r\necho \x84\r\n\r\n---- END LISTING ----\r\n" +
                           "end\x1Aqqzz after the end\r\n";

}  // namespace

TEST(ShellCommands, ListNamesEveryTipWithCategoryAndTitle) {
    TipDirectory dir;
    Result r = RunIn(dir.Path(), tsview + " --list");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "TSDOS000\tDOS\tReduce Your Waste");
    EXPECT_NE(r.out.find("\nTSUTL005\tUtilities\tIs It Ready Yet?\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nTSWPR011\tWordprocessing\tParlez-Vous WordPerfect?\n"),
              std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\nTSHLP000\tHelp\tTipstream Volume 6 Help\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 60) << "59 tips and the help text";
}

TEST(ShellCommands, ShowAndListingOfABundledTipByAnySpellingOfItsName) {
    TipDirectory dir;
    std::string file = ReadFile(sourceTips / "TSUTL005.TIP");
    for (const char* name : {"TSUTL005", "tsutl005", "TsUtl005.tip", "TSUTL005.TIP"}) {
        Result r = RunIn(dir.Path(), tsview + " --show " + name);
        EXPECT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(r.out, Replace(file, "\r\n", "\n")) << name;
    }
    // The listing as Alt-F writes it, byte for byte.
    fs::copy_file(sourceTips / "TSUTL005.TIP", dir.Path() / "TSUTL005.TIP");
    TTipViewer viewer(TRect(0, 0, 61, 21), nullptr, nullptr, "TSUTL005");
    ASSERT_TRUE(WriteListing((dir.Path() / "ALTF.TXT").string(), viewer));
    std::string altF = ReadFile(dir.Path() / "ALTF.TXT");
    Result dos = RunIn(dir.Path(), tsview + " --listing TSUTL005 --dos");
    EXPECT_EQ(dos.code, 0) << dos.err;
    EXPECT_EQ(dos.out, altF);
    Result linux = RunIn(dir.Path(), tsview + " --listing tsutl005");
    EXPECT_EQ(linux.out, Replace(altF, "\r\n", "\n"));
    // Its second listing is a shell script that the shell takes.
    Result script =
        RunIn(dir.Path(), tsview +
                              " --listing TSUTL005 | sed -n '/^#!\\/bin\\/sh/,$p' > s.sh && "
                              "test -s s.sh && sh -n s.sh");
    EXPECT_EQ(script.code, 0) << script.err;
    // The example.
    Result saved = RunIn(dir.Path(), tsview + " --listing TSUTL005 > tofloppy.all");
    EXPECT_EQ(saved.code, 0);
    EXPECT_EQ(ReadFile(dir.Path() / "tofloppy.all"), linux.out);
}

TEST(ShellCommands, FindPrintsNameLineAndTextLikeGrep) {
    TipDirectory dir;
    Result r = RunIn(dir.Path(), tsview + " --find drvready");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nTSUTL005:83:DRVREADY\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nTSUTL005:120:drvready\n"), std::string::npos);
    EXPECT_EQ(r.out.find("TSHLP000"), std::string::npos);
    // The tips come in catalogue order, the order of --list.
    std::string list = RunIn(dir.Path(), tsview + " --list").out;
    size_t previous = 0;
    for (size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
        size_t place = list.find(r.out.substr(at, 8) + "\t");
        ASSERT_NE(place, std::string::npos);
        EXPECT_GE(place, previous) << r.out.substr(at, 8);
        previous = place;
    }
    Result none = RunIn(dir.Path(), tsview + " --find 'no such words at all'");
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
}

TEST(ShellCommands, OddBytesAsTheViewerReadsThem) {
    TipDirectory dir;
    dir.Write("TSDOS000.TIP", oddTip);
    Result show = RunIn(dir.Path(), tsview + " --show TSDOS000");
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(show.out, "Box \u2554\u2550\u2557 line\nNUL[ ]\n" + std::string(255, 'x') +
                            "\ntab\u25CBhere\n---- BEGIN LISTING ----\necho \u00E4\n\n"
                            "---- END LISTING ----\nend\n");
    Result listing = RunIn(dir.Path(), tsview + " --listing TSDOS000");
    EXPECT_EQ(listing.out, "echo \u00E4\n\n");
    Result dos = RunIn(dir.Path(), tsview + " --listing TSDOS000 --dos");
    EXPECT_EQ(dos.out, "echo \x84\r\n\r\n");
    struct Case {
        std::string text, out;
        int code;
    } finds[] = {
        {"\u2550", "TSDOS000:1:Box \u2554\u2550\u2557 line\n", 0},
        {"BOX", "TSDOS000:1:Box \u2554\u2550\u2557 line\n", 0},
        {"\u00C4", "", 1},  // A umlaut is not a umlaut: only ASCII letters fold
        {"xxxxx", "TSDOS000:3:" + std::string(255, 'x') + "\n", 0},
        {"qqzz", "", 1},  // behind the Ctrl-Z
    };
    for (const Case& c : finds) {
        Result r = RunIn(dir.Path(), tsview + " --find '" + c.text + "' | grep '^TSDOS000:'");
        EXPECT_EQ(r.out, c.out) << c.text;
        Result code = RunIn(dir.Path(), tsview + " --find '" + c.text + "' > /dev/null");
        // The bundled tips beside the program hold none of these but BOX.
        EXPECT_EQ(code.code, c.code) << c.text;
    }
}

TEST(ShellCommands, ErrorsTellWhatIsWrongAndExitWithTwo) {
    TipDirectory dir;
    // A program with no tips beside it and none in the current directory.
    fs::create_directory(dir.Path() / "bin");
    fs::copy_file(tsview, dir.Path() / "bin" / "tsview");
    const std::string lonely = "./bin/tsview";
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--show NOPE", "no tip is named NOPE"},
        {"--show TSDOS999", "no tip is named TSDOS999"},
        {"--show TSDOS001", "cannot open TSDOS001.TIP: no such file"},
        {"--listing TSDOS001 --dos", "cannot open TSDOS001.TIP"},
        {"--find CHKDSK", "cannot open TSDOS000.TIP"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"--", "unknown option --"},
        {"+n --bogus", "unknown option --bogus"},
        {"--list extra", "unexpected argument extra"},
        {"--list -x", "unexpected argument -x"},
        {"--list --help", "--help goes before every other option"},
        {"--show", "--show needs an argument"},
        {"--dos", "--dos goes with --listing"},
        {"--list --find x", "give one of"},
        {"--find ''", "--find needs a text"},
        {"--find '\u4E2D'", "the text to find has characters"},
    };
    // What came in as an argument is shown escaped: no title set, no
    // screen cleared, no text turned around.
    const std::string title = "\"$(printf '\\033]2;PWNED\\007')\"";
    const std::string clear = "\"$(printf '\\033[2J')\"";
    const std::string turned = "\"$(printf 'a\\342\\200\\256b')\"";
    Case escaped[] = {
        {"--show " + title, "no tip is named \\033]2;PWNED\\a\n"},
        {"--bogus" + clear, "unknown option --bogus\\033[2J\n"},
        {"--list " + turned, "unexpected argument a\\342\\200\\256b\n"},
    };
    for (const Case& c : cases) {
        Result r = RunIn(dir.Path(), lonely + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find("tsview: " + c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    for (const Case& c : escaped) {
        Result r = RunIn(dir.Path(), lonely + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find("tsview: " + c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.args;
        EXPECT_EQ(r.err.find("\u202E"), std::string::npos) << c.args;
    }
    // A full disk is an error too, and so is the file size limit.
    Result full = RunIn(dir.Path(), tsview + " --list > /dev/full");
    EXPECT_EQ(full.code, 2);
    EXPECT_NE(full.err.find("cannot write the output"), std::string::npos) << full.err;
    Result limited = RunIn(dir.Path(), "ulimit -f 1; " + tsview + " --show TSUTL005 > big.txt");
    EXPECT_EQ(limited.code, 2);
    EXPECT_EQ(limited.err, "tsview: cannot write the output: File too large\n");
}

// Only long options make a shell command. Every other argument is the
// title screen's: the reader starts, as the DOS program did.
TEST(ShellCommands, ArgumentsWithoutALongOptionStartTheReader) {
    const std::vector<std::vector<std::string>> readerStarts = {
        {"-c"}, {"-n"}, {"-"}, {"+n", "-q"}, {"+E"}, {"-x", "+n"}, {"list"}, {"+h", "-"},
    };
    for (const auto& arguments : readerStarts) {
        std::vector<std::string> words = {"tsview"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        EXPECT_EQ(RunShellCommand(static_cast<int>(argv.size()), argv.data()), std::nullopt)
            << testing::PrintToString(arguments);
    }
    // --help and --version count wherever they are the first long option.
    TipDirectory dir;
    Result help = RunIn(dir.Path(), tsview + " -c --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: tsview", 0), 0u) << help.out;
    Result version = RunIn(dir.Path(), tsview + " +n --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("tsview (Tipstream Volume 6)", 0), 0u) << version.out;
}

TEST(ShellCommands, AClosedPipeEndsTheOutputQuietly) {
    TipDirectory dir;
    // Megabytes of text, far more than a pipe holds.
    std::string big;
    for (int i = 0; i < 16380; ++i) big += std::string(240, 'a' + i % 26) + " needle\r\n";
    dir.Write("TSDOS000.TIP", big);
    for (const char* args : {"--show TSDOS000", "--find needle", "--listing TSDOS000"}) {
        std::string cmd = std::string("bash -c '") + tsview + " " + args +
                          " 2>err.txt | head -c 100 > /dev/null; echo ${PIPESTATUS[0]}'";
        Result r = RunIn(dir.Path(), cmd);
        EXPECT_EQ(r.out, "0\n") << args;
        EXPECT_EQ(ReadFile(dir.Path() / "err.txt"), "") << args;
    }
}
