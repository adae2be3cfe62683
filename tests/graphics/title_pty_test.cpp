// The title screen as each kind of terminal is sent it: title_screen_probe
// in a pseudo-terminal of our own that answers the capability question the
// way that terminal would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "picture_quality.h"
#include "picture_symbols.h"
#include "scratch_folder.h"

namespace {

constexpr char kPrimaryAttributesQuestion[] = "\x1b[c";
// The probe's question once the title screen is over: what it left unread
// comes before the answer.
constexpr char kStatusQuestion[] = "\x1b[5n";
constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kReport[] = "title-probe:";

struct TerminalSetup {
    std::vector<std::string> environment;
    winsize size{35, 100, 0, 0};           // rows, columns, pixels when the kernel is told
    std::string primary = "\x1b[?62;22c";  // no sixel
    std::string secondary = "\x1b[>41;380;0c";
    std::string pixels;  // the answer to the pixel-size question, none if empty
    // The window's size after the first sixel image, when it changes.
    std::optional<winsize> resize;
};

// Whether a whole sixel image was sent after `from`.
bool SixelImageAfter(const std::string& output, size_t from) {
    const size_t start = output.find("\x1bP", from);
    return start != std::string::npos && output.find("\x1b\\", start) != std::string::npos;
}

// Runs the probe for the EGA screen, answers the question once it is asked
// and types a key with the answers, which ends the wait as soon as the
// picture is out; with a resize, the window changes once the first image is
// out, and the key follows the image drawn again. Gives all the probe wrote
// until it exited.
std::string RunProbe(const TerminalSetup& setup) {
    ScratchFolder home("title-pty");
    std::vector<std::string> environment = setup.environment;
    environment.push_back("HOME=" + home.Path());
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string probe = std::getenv("TITLE_SCREEN_PROBE");
    std::string argument = "+e";
    char* argv[] = {probe.data(), argument.data(), nullptr};

    winsize size = setup.size;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty";
        return {};
    }
    if (pid == 0) {
        if (chdir(home.Path().c_str()) != 0) _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }

    std::string output;
    bool answered = false, statusAnswered = false;
    size_t resized_at = std::string::npos;  // the output's length when it was
    auto type = [&](const std::string& keys) {
        EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Read to the end: the terminal closes when the probe has exited.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[65536];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<size_t>(got));
        if (!answered && output.find(kPrimaryAttributesQuestion) != std::string::npos) {
            // In the order terminals answer: the primary attributes last.
            type(setup.pixels + setup.secondary + setup.primary + (setup.resize ? "" : "x"));
            answered = true;
        } else if (setup.resize && resized_at == std::string::npos && SixelImageAfter(output, 0)) {
            // The kernel tells the probe with SIGWINCH.
            EXPECT_EQ(ioctl(master, TIOCSWINSZ, &*setup.resize), 0);
            resized_at = output.size();
        } else if (resized_at != std::string::npos && SixelImageAfter(output, resized_at)) {
            type("x");
            resized_at = output.size() + 1;  // typed once
        }
        if (!statusAnswered && output.find(kStatusQuestion) != std::string::npos) {
            type("\x1b[0n");
            statusAnswered = true;
        }
    }
    EXPECT_TRUE(answered) << "the terminal was never asked";
    EXPECT_NE(output.find(kReport + std::string(" elapsed_ms=")), std::string::npos) << output;
    EXPECT_NE(output.find("leftover=0"), std::string::npos) << "every answer was read";
    close(master);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return output;
}

// What was drawn on the alternate screen once the terminal was asked (the
// questions leave their probes there, which the picture clears).
std::string Picture(const std::string& output) {
    const size_t start = output.find(kPrimaryAttributesQuestion, output.find(kEnterAlternate));
    const size_t end = output.find(kLeaveAlternate);
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return output.substr(start, end - start);
}

// The characters without the escape sequences between them.
std::string TextOf(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            text += bytes[i];
            continue;
        }
        // Only CSI sequences reach here: to their final byte.
        for (i += 2; i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E); ++i) {
        }
    }
    return text;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

const std::vector<std::string> kUtf8Xterm = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                             "COLORTERM=truecolor"};

struct PlacedImage {
    int row = 0, column = 0;  // 1-based, where the cursor was sent
    RgbImage image;
};

// The last sixel image of the picture and where it was put.
PlacedImage LastSixelImage(const std::string& picture) {
    PlacedImage placed;
    const size_t dcs = picture.rfind("\x1bP");
    if (dcs == std::string::npos) {
        ADD_FAILURE() << "no sixel image";
        return placed;
    }
    const size_t move = picture.rfind("\x1b[", dcs);
    EXPECT_EQ(std::sscanf(picture.c_str() + move, "\x1b[%d;%dH", &placed.row, &placed.column), 2);
    placed.image = DecodeSixelImage(std::string_view(picture).substr(dcs));
    return placed;
}

TerminalSetup SixelXterm() {
    TerminalSetup setup;
    setup.environment = kUtf8Xterm;
    setup.primary = "\x1b[?62;4;22c";
    setup.pixels = "\x1b[4;420;600t";
    return setup;
}

// 600 x 420 pixels in 100 x 35 cells of 6 x 12: the largest 4:3 image above
// the last row is 544 x 408, placed from the cell where the cursor is sent.
TEST(TitleScreenInAPty, ASixelTerminalGetsASixelImageThatFitsItsWindow) {
    const std::string picture = Picture(RunProbe(SixelXterm()));
    EXPECT_FALSE(HasBlockElements(picture));
    const PlacedImage placed = LastSixelImage(picture);
    EXPECT_EQ(placed.image.width, 544);
    EXPECT_EQ(placed.image.height, 408);
    EXPECT_LE((placed.column - 1) * 6 + placed.image.width, 600);
    EXPECT_LE((placed.row - 1) * 12 + placed.image.height, 420 - 12) << "the last row stays free";
}

// Made smaller, to 80 x 30 cells, the window is 480 x 360 pixels by the
// cell size answered at the start: the image drawn again is 464 x 348.
TEST(TitleScreenInAPty, AfterAResizeTheSixelImageFitsTheNewWindow) {
    TerminalSetup setup = SixelXterm();
    setup.resize = winsize{30, 80, 0, 0};
    const std::string picture = Picture(RunProbe(setup));
    const PlacedImage placed = LastSixelImage(picture);
    EXPECT_EQ(placed.image.width, 464);
    EXPECT_EQ(placed.image.height, 348);
    EXPECT_LE((placed.column - 1) * 6 + placed.image.width, 480);
    EXPECT_LE((placed.row - 1) * 12 + placed.image.height, 360 - 12);
}

TEST(TitleScreenInAPty, KittyGetsAKittyGraphicsImageAndItIsDeletedAfterwards) {
    TerminalSetup setup;
    setup.environment = {"TERM=xterm-kitty", "LANG=C.UTF-8"};
    setup.size = {35, 100, 600, 420};  // kitty tells the kernel its pixels
    const std::string output = RunProbe(setup);
    const std::string picture = Picture(output);
    const size_t image = picture.find("\x1b_Ga=T,");
    ASSERT_NE(image, std::string::npos) << "no kitty image";
    const KittyImage kitty = DecodeKittyImage(std::string_view(picture).substr(image));
    EXPECT_EQ(kitty.image.width, 560);
    EXPECT_EQ(kitty.image.height, 420);
    EXPECT_FALSE(Contains(picture, "\x1bP"));
    EXPECT_FALSE(HasBlockElements(picture));
    const size_t removed = output.rfind("\x1b_Ga=d");
    EXPECT_GT(removed, output.find("\x1b_Ga=T,"));
    EXPECT_LT(removed, output.find(kLeaveAlternate));
}

// tmux inside a terminal that would take images: cells all the same.
TEST(TitleScreenInAPty, InsideTmuxItIsSymbols) {
    TerminalSetup setup;
    setup.environment = {"TERM=tmux-256color", "LANG=C.UTF-8", "TMUX=/tmp/tmux-0/default,1,0",
                         "TERM_PROGRAM=tmux", "KITTY_WINDOW_ID=1"};
    setup.size = {35, 100, 600, 420};
    setup.primary = "\x1b[?62;4;22c";
    setup.secondary = "\x1b[>84;0;0c";
    const std::string picture = Picture(RunProbe(setup));
    EXPECT_TRUE(HasBlockElements(picture));
    for (const char* image : {"\x1bP", "\x1b_G", "\x1b]1337"})
        EXPECT_FALSE(Contains(picture, image)) << "an image was sent";
}

TEST(TitleScreenInAPty, WithLangCOnlyAsciiBytesAreSent) {
    TerminalSetup setup;
    setup.environment = {"TERM=xterm-256color", "LANG=C"};
    const std::string output = RunProbe(setup);
    const std::string picture = Picture(output);
    EXPECT_NE(TextOf(picture).find_first_not_of(" \r\n"), std::string::npos) << "no picture";
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_LT(static_cast<unsigned char>(output[i]), 0x80) << "at " << i;
    EXPECT_FALSE(Contains(picture, "\x1bP"));
}

}  // namespace
