// The title screen on a device and keyboard in memory: families, positions,
// colours, the switch, the wait and the discarded keys.
#include "titlescreen/title_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dos/command_line.h"
#include "graphics/console_keys.h"
#include "graphics/graph.h"
#include "graphics/memory_device.h"
#include "graphics_test_support.h"
#include "titlescreen/title_drawing.h"
#include "titlescreen/title_pictures.h"
#include "titlescreen/title_switch.h"

namespace {

// What happened, in order: "open", "show", "close", "key?", "delay", "read".
using EventLog = std::vector<std::string>;

// Each call is logged before it is passed on to MemoryDevice. The console writes to the same log,
// so the order of device and keyboard events can be compared.
class LoggingDevice : public MemoryDevice {
  public:
    LoggingDevice(int adapter, EventLog& log) : MemoryDevice(adapter), log_(log) {}
    void Open(int width, int height) override {
        log_.push_back("open");
        MemoryDevice::Open(width, height);
    }
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override {
        log_.push_back("show");
        MemoryDevice::Show(pixels, colours);
    }
    void Close() override {
        log_.push_back("close");
        MemoryDevice::Close();
    }

  private:
    EventLog& log_;
};

// Keys that arrive after a number of delays.
class ScriptedConsole : public Console {
  public:
    explicit ScriptedConsole(EventLog& log) : log_(&log) {}
    // The delays are counted from the console's construction, not from this call: 0 makes the keys
    // available at once, and 7 only after the seventh Delay.
    void TypeAfterDelays(int delays, const std::string& keys) {
        arrive_after_ = delays;
        keys_.assign(keys.begin(), keys.end());
    }
    // The question is logged even when the answer is no. A negative arrive_after_ means that no
    // keys were ever scheduled.
    bool KeyPressed() override {
        log_->push_back("key?");
        return arrive_after_ >= 0 && delays_ >= arrive_after_ && !keys_.empty();
    }
    // Needs a waiting key: front() of an empty deque is undefined, so KeyPressed must have said
    // yes first.
    uint8_t ReadKey() override {
        log_->push_back("read");
        const uint8_t key = keys_.front();
        keys_.pop_front();
        return key;
    }
    // Nothing sleeps. Time is only added up, so the full wait can be tested at once, and these
    // calls are also what makes scripted keys arrive.
    void Delay(unsigned milliseconds) override {
        log_->push_back("delay");
        ++delays_;
        total_ms_ += milliseconds;
    }
    int Delays() const { return delays_; }
    unsigned TotalMs() const { return total_ms_; }
    size_t KeysLeft() const { return keys_.size(); }

  private:
    // A pointer where LoggingDevice has a reference, since a reference member would rule out
    // assigning a new console over an old one, as the key test does.
    EventLog* log_;
    int arrive_after_ = -1;
    std::deque<uint8_t> keys_;
    int delays_ = 0;
    unsigned total_ms_ = 0;
};

class TitleScreen : public ::testing::Test {
  protected:
    // The device and console belong to the fixture, so they are unhooked before its members are
    // destroyed.
    void TearDown() override {
        SetGraphicsDevice(nullptr);
        SetConsole(nullptr);
    }
    // Runs the title screen on an adapter with the given first argument.
    void Run(int adapter, const std::string& argument) {
        device_ = std::make_unique<LoggingDevice>(adapter, log_);
        SetGraphicsDevice(device_.get());
        SetConsole(&console_);
        std::vector<std::string> args = {"tsview"};
        // No argument at all is passed for an empty string, so that case tests a command line with
        // only the program name.
        if (!argument.empty()) args.push_back(argument);
        // Filled only once args is complete: a later push_back could move the strings and leave
        // these pointers behind.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        SetCommandLine(static_cast<int>(argv.size()), argv.data());
        ShowTitleScreen();
    }
    // Needs a screen that has been shown. The result belongs to the current device, so fetch it
    // again after each Run.
    const ShownScreen& Shown() {
        EXPECT_TRUE(device_->LastShown().has_value());
        return *device_->LastShown();
    }

    // Declared before the console and the device, which both write to it, so it is destroyed after
    // them.
    EventLog log_;
    ScriptedConsole console_{log_};
    std::unique_ptr<LoggingDevice> device_;
};

// Checks that the picture lies on the screen with its top-left corner at (x, y).
void ExpectPictureAt(const Framebuffer& pixels, std::span<const uint8_t> block, int planes, int x,
                     int y, const char* what) {
    const DecodedImage image = DecodeImage(block, planes);
    // Differences are counted and reported once, not pixel by pixel. Columns of the picture beyond
    // the right edge of the screen are left out of the comparison.
    int wrong = 0;
    for (int iy = 0; iy < image.height; ++iy)
        for (int ix = 0; ix < image.width && x + ix < pixels.Width(); ++ix)
            wrong += pixels.At(x + ix, y + iy) != image.At(ix, iy);
    EXPECT_EQ(wrong, 0) << what << " at " << x << "," << y;
}

struct FamilyCase {
    const char* name;
    int adapter;
    std::string argument;
    int width, height, planes;
    TitlePictures pictures;
    // The top picture needs no row of its own: it is expected at row 0 in each family.
    int top_x, bottom_x, bottom_y;
    // The middle of the text, not its corner; the column is half the screen width, 320 of 640 or
    // 360 of 720.
    int presents_x, presents_y;
};

std::vector<FamilyCase> Families() {
    // CGA: "Presents:" at 100 - (3 x textheight 21) div 4 = 85.
    return {{"EGA", VGA, "", 640, 350, 4, EgaTitlePictures(), 62, 3, 175, 320, 143},
            {"Hercules", HercMono, "", 720, 348, 1, HercTitlePictures(), 69, 5, 174, 360, 143},
            {"CGA", VGA, "+c", 640, 200, 1, CgaTitlePictures(), 62, 0, 100, 320, 85}};
}

TEST_F(TitleScreen, EachFamilyPutsItsPicturesAndTextWhereTheTableSays) {
    for (const FamilyCase& family : Families()) {
        SCOPED_TRACE(family.name);
        log_.clear();
        Run(family.adapter, family.argument);
        const Framebuffer& pixels = Shown().pixels;
        // An assertion that stops the test, because the pixel searches below rely on these
        // dimensions.
        ASSERT_EQ(pixels.Width(), family.width);
        ASSERT_EQ(pixels.Height(), family.height);
        ExpectPictureAt(pixels, family.pictures.top, family.planes, family.top_x, 0, "top");
        ExpectPictureAt(pixels, family.pictures.bottom, family.planes, family.bottom_x,
                        family.bottom_y, "bottom");

        // The text colour: 15 in EGA, unset pixels in the two-colour modes.
        const uint8_t text = family.planes == 4 ? 15 : 0;
        const int top_height = DecodeImage(family.pictures.top, family.planes).height;
        // Only the rows between the two pictures are searched, as the pictures may hold pixels of
        // the text colour themselves.
        const Box presents = InkBox(pixels, text, top_height, family.bottom_y - 1);
        ASSERT_FALSE(presents.Empty());
        EXPECT_NEAR((presents.left + presents.right) / 2.0, family.presents_x, 2);
        // Capitals centred vertically: cap line 10 above, baseline 11 below.
        EXPECT_NEAR(presents.top, family.presents_y - 10, 1);
        EXPECT_NEAR(presents.bottom, family.presents_y + 11, 1);

        const int bottom_end =
            family.bottom_y + DecodeImage(family.pictures.bottom, family.planes).height;
        const Box notice = InkBox(pixels, text, bottom_end, family.height - 1);
        ASSERT_FALSE(notice.Empty());
        EXPECT_NEAR((notice.left + notice.right) / 2.0, family.width / 2, 3);
        // Centred on getmaxy - textheight (16 at size 3): the capital C
        // from 8 above to 8 below; descenders go further.
        const int centre = family.height - 1 - 16;
        // Limited to the first nine columns of the notice, so that descenders further along do not
        // lower the bottom edge.
        const Box capital =
            InkBox(pixels, text, bottom_end, family.height - 1, notice.left, notice.left + 8);
        EXPECT_NEAR(capital.top, centre - 8, 1);
        EXPECT_NEAR(capital.bottom, centre + 8, 1);
        EXPECT_LE(notice.bottom, family.height - 1);
        EXPECT_GT(notice.bottom, centre + 8);
        // The count belongs to this family's device alone, since Run makes a new one each time.
        EXPECT_EQ(device_->Closes(), 1);
        device_.reset();
    }
}

TEST_F(TitleScreen, EgaIsAWhiteScreenWithBlackText) {
    Run(VGA, "");
    const ShownScreen& shown = Shown();
    // The palette is turned round: drawing still uses 0 for the background and 15 for the text,
    // but 0 is shown white and 15 black.
    EXPECT_EQ(shown.colours[0], (Rgb{255, 255, 255}));
    EXPECT_EQ(shown.colours[15], (Rgb{0, 0, 0}));
    EXPECT_EQ(shown.pixels.At(0, 340), 0) << "background";
    EXPECT_EQ(shown.ColourAt(0, 340), (Rgb{255, 255, 255}));
    // These rows enclose "Presents:", which is centred on row 143.
    EXPECT_FALSE(InkBox(shown.pixels, 15, 120, 170).Empty()) << "text drawn in 15";
    // With only these two values on the screen, the other palette entries cannot show.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_TRUE(shown.pixels.At(x, y) == 0 || shown.pixels.At(x, y) == 15) << x << "," << y;
}

TEST_F(TitleScreen, TwoColourFamiliesFillTheScreenAndDrawWithUnsetPixels) {
    Run(HercMono, "");
    const ShownScreen herc = Shown();
    EXPECT_EQ(herc.pixels.At(0, 0), 1) << "filled";
    EXPECT_EQ(herc.pixels.At(719, 347), 1) << "filled to the corner";
    // Point 2 is the far corner, so it must be the last pixel, 719 and 347 on a 720 x 348 screen,
    // and not the size.
    EXPECT_EQ(ScreenPolygon[2].x, 719);
    EXPECT_EQ(ScreenPolygon[2].y, 347);
    EXPECT_EQ(ScreenPolygon[0].x, 0);
    EXPECT_EQ(ScreenPolygon[1].y, 0);

    device_.reset();
    Run(VGA, "+c");
    const ShownScreen& cga = Shown();
    EXPECT_EQ(cga.pixels.At(639, 199), 1);
    // Text and pictures are the pixels left at 0, so they are what appears in this red, on a
    // ground of 1.
    EXPECT_EQ(cga.colours[0], (Rgb{0xAA, 0, 0})) << "setbkcolor(4)";
    // The corner was 347 after the Hercules run, so the polygon has to be set for the mode in use
    // each time.
    EXPECT_EQ(ScreenPolygon[2].y, 199);
}

// A switch that is not recognised leaves the choice to the adapter: "+C" still gives 720 x 348 on
// HercMono. A recognised one overrides it, as "+e" does there, but cannot stand in for an adapter
// that was not detected.
TEST_F(TitleScreen, TheSwitchChoosesTheFamilyFromItsFirstTwoCharacters) {
    struct Case {
        int adapter;
        std::string argument;
        int width, height;  // 0: no title screen
    };
    const Case cases[] = {
        {VGA, "", 640, 350},         {VGA, "+e", 640, 350},        {VGA, "+h", 720, 348},
        {VGA, "+hx", 720, 348},      {VGA, "+hercules", 720, 348}, {VGA, "+c", 640, 200},
        {VGA, "+H", 640, 350},       {VGA, "-h", 640, 350},        {VGA, "+", 640, 350},
        {VGA, "+x", 640, 350},       {VGA, "h", 640, 350},         {HercMono, "", 720, 348},
        {HercMono, "+e", 640, 350},  {HercMono, "+C", 720, 348},   {EGA, "", 640, 350},
        {CGA, "", 640, 200},         {MCGA, "", 640, 200},         {EGA64, "", 640, 200},
        {EGAMono, "", 0, 0},         {IBM8514, "", 0, 0},          {ATT400, "+e", 640, 350},
        {grNotDetected, "+e", 0, 0}, {grNotDetected, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The log is shared by all runs, so it must be emptied for the check that nothing happened
        // in this one.
        log_.clear();
        Run(c.adapter, c.argument);
        SCOPED_TRACE(std::to_string(c.adapter) + " " + c.argument);
        if (c.width == 0) {
            EXPECT_EQ(device_->Opens(), 0);
            EXPECT_TRUE(log_.empty()) << "no wait and no keyboard";
        } else {
            // Tested before Shown() is called, which takes the value without stopping when there
            // is none.
            ASSERT_TRUE(device_->LastShown().has_value());
            EXPECT_EQ(Shown().pixels.Width(), c.width);
            EXPECT_EQ(Shown().pixels.Height(), c.height);
        }
        device_.reset();
    }
}

TEST_F(TitleScreen, PlusNLeavesTheTitleScreenOutWithoutWaitOrKeyboard) {
    // A key is waiting from the start, so a single read would show as a missing key at the end.
    console_.TypeAfterDelays(0, "q");
    Run(VGA, "+n");
    EXPECT_EQ(device_->Opens(), 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(console_.KeysLeft(), 1u) << "the keyboard is left as it was";
}

TEST_F(TitleScreen, WithoutAKeyItWaitsFortyTimesAHundredMilliseconds) {
    Run(VGA, "");
    EXPECT_EQ(console_.Delays(), 40);
    EXPECT_EQ(console_.TotalMs(), 4000u);
    // Shown before the first test for a key; closed before the keys are flushed.
    ASSERT_GE(log_.size(), 3u);
    EXPECT_EQ(log_[0], "open");
    EXPECT_EQ(log_[1], "show");
    EXPECT_EQ(log_[2], "key?");
    EXPECT_EQ(log_[log_.size() - 2], "close");
    // The flush asks once, finds nothing and ends, so no "read" follows it.
    EXPECT_EQ(log_.back(), "key?");
}

TEST_F(TitleScreen, AKeyEndsTheWaitAndEveryWaitingKeyIsDiscarded) {
    struct Case {
        int arrives_after;
        int delays;
    };
    // At 39 the keys cut the wait one delay short. At 40 it has run its full length, and the keys
    // must be discarded all the same.
    for (const Case& c : {Case{0, 0}, Case{7, 7}, Case{39, 39}, Case{40, 40}}) {
        log_.clear();
        // A new console, because the delay count of the old one would make the next keys arrive
        // too early.
        console_ = ScriptedConsole(log_);
        // Six bytes: three letters and the three of an arrow key's escape sequence. All of them
        // have to go, hence the six reads expected below.
        console_.TypeAfterDelays(c.arrives_after, "abc\x1b[A");
        Run(VGA, "");
        EXPECT_EQ(console_.Delays(), c.delays) << c.arrives_after;
        EXPECT_EQ(console_.KeysLeft(), 0u) << c.arrives_after;
        const auto close = std::find(log_.begin(), log_.end(), "close");
        ASSERT_NE(close, log_.end());
        EXPECT_EQ(std::count(close, log_.end(), "read"), 6) << "all read after closegraph";
        // Splitting the log at "close" shows the order as well as the number: the key that ends
        // the wait is noticed but not read until the screen is closed.
        EXPECT_EQ(std::count(log_.begin(), close, "read"), 0);
        device_.reset();
    }
}

// Parsing is tested without a device or command line. What follows the second character is
// ignored, so "+nothing" counts as "+n", while a lone "+" or an unknown letter gives kDetected.
TEST(TitleSwitch, OnlyLowerCaseLettersAfterAPlusCount) {
    struct Case {
        const char* argument;
        TitleSwitch expected;
    };
    for (const Case& c : {Case{"+c", TitleSwitch::kCga}, Case{"+e", TitleSwitch::kEga},
                          Case{"+h", TitleSwitch::kHercules}, Case{"+n", TitleSwitch::kOff},
                          Case{"+nothing", TitleSwitch::kOff}, Case{"+E", TitleSwitch::kDetected},
                          Case{"-e", TitleSwitch::kDetected}, Case{"+", TitleSwitch::kDetected},
                          Case{"", TitleSwitch::kDetected}, Case{"e+", TitleSwitch::kDetected},
                          Case{"+v", TitleSwitch::kDetected}}) {
        EXPECT_EQ(ParseTitleSwitch(c.argument), c.expected) << c.argument;
    }
}

}  // namespace
