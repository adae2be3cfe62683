// tsview: the Tipstream Volume 6 tips reader.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "dos/command_line.h"
#include "textui/terminal_driver.h"
#include "tip_app.h"
#include "tips/tip_printer.h"
#if TIPSTREAM_TITLE_SCREEN
#include "titlescreen/title_screen.h"
#endif

namespace {
void PrintUsage() {
    std::puts(
        "Usage: tsview [+c | +e | +h | +n]\n"
        "Reads the Tipstream Volume 6 tips in a full-screen window.\n"
        "\n"
        "  +c, +e, +h   show the title screen in the CGA, EGA/VGA or Hercules look\n"
        "  +n           leave the title screen out\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n"
        "The tip files (TSDOS000.TIP ... TSHLP000.TIP) are looked for in the\n"
        "current directory, then in the directory of the program.\n"
        "TSVIEW_PRINTER names the printer (a device, a file, or |command);\n"
        "the default is /dev/lp0. NO_COLOR set gives the black-and-white look.");
}
}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    SetCommandLine(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tsview (Tipstream Volume 6) " TIPSTREAM_VERSION);
        return 0;
    }
    OpenPrinterStream();
#if TIPSTREAM_TITLE_SCREEN
    ShowTitleScreen();
#endif
    std::optional<TTerminalDriver> driver;
    try {
        driver.emplace();
    } catch (const std::bad_alloc&) {
        // Not the terminal's fault: say so rather than blame it.
        std::fputs("tsview: not enough memory to start\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tsview: %s\n", e.what());
        return 1;
    }
    try {
        TTipApp app(*driver);
        app.Run();
    } catch (const std::exception& e) {
        driver.reset();  // the terminal back first, so that the message shows
        std::fprintf(stderr, "tsview: %s\n", e.what());
        return 1;
    }
    return 0;
}
