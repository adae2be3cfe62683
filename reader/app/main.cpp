// tsview: the Tipstream Volume 6 tips reader.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "dos/command_line.h"
#include "dos/visible_name.h"
#include "shell_commands.h"
#include "textui/terminal_driver.h"
#include "tip_app.h"
#include "tips/tip_printer.h"
#include "titlescreen/title_screen.h"

namespace {
void PrintUsage() {
    std::puts(
        "Usage: tsview [+c | +e | +h | +n]\n"
        "       tsview --list | --show NAME | --listing NAME [--dos] | --find TEXT\n"
        "Reads the Tipstream Volume 6 tips in a full-screen window.\n"
        "\n"
        "  +c, +e, +h      show the title screen in the CGA, EGA/VGA or Hercules look\n"
        "  +n              leave the title screen out\n"
        "  --help          show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "Without a terminal, on standard output in UTF-8:\n"
        "  --list          every tip: name, category and title, tab-separated\n"
        "  --show NAME     the text of a tip (NAME as TSUTL005, any case, .TIP optional)\n"
        "  --listing NAME  the program listing of a tip, ready for a Linux shell;\n"
        "                  with --dos, the bytes Alt-F writes (code page 437, CR LF)\n"
        "  --find TEXT     NAME:LINE:text for each line that holds TEXT (any case);\n"
        "                  exit 0 when something matched, 1 when nothing did\n"
        "Errors exit with 2. Example: tsview --listing TSUTL005 > tofloppy.all\n"
        "\n"
        "The tip files (TSDOS000.TIP ... TSHLP000.TIP) are looked for in the\n"
        "current directory, then in the directory of the program.\n"
        "TSVIEW_PRINTER names the printer (a device, a file, or |command);\n"
        "the default is /dev/lp0. NO_COLOR set gives the black-and-white look.");
}

// The first argument that is a long option, where --help and --version
// are looked for; empty when there is none.
std::string_view FirstLongOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (IsLongOption(argv[i])) return argv[i];
    return {};
}

// The exit code of --help and --version: 1 when their text could not be
// written.
int InformationWritten() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "tsview: write error: %s\n", std::strerror(errno));
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    // The character set and the system's messages follow the environment;
    // nothing of the reader depends on the other parts of the locale, whose
    // files would only be read.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    SetCommandLine(argc, argv);
    const std::string_view option = FirstLongOption(argc, argv);
    if (option == "--help") {
        PrintUsage();
        return InformationWritten();
    }
    if (option == "--version") {
        std::puts("tsview (Tipstream Volume 6) " TIPSTREAM_VERSION);
        return InformationWritten();
    }
    if (auto exitCode = RunShellCommand(argc, argv)) return *exitCode;
    OpenPrinterStream();
    ShowTitleScreen();
    std::optional<TTerminalDriver> driver;
    try {
        driver.emplace();
    } catch (const std::bad_alloc&) {
        // Not the terminal's fault: say so rather than blame it.
        std::fputs("tsview: not enough memory to start\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        // The message may repeat TERM, which can hold anything.
        std::fprintf(stderr, "tsview: %s\n", VisibleName(e.what()).c_str());
        return 1;
    }
    try {
        TTipApp app(*driver);
        app.Run();
    } catch (const std::bad_alloc&) {
        // Beyond what the safety pool could make good (a screen too large
        // for the memory left, say).
        driver.reset();  // the terminal back first, so that the message shows
        std::fputs("tsview: not enough memory to go on\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        driver.reset();
        std::fprintf(stderr, "tsview: %s\n", e.what());
        return 1;
    }
    return 0;
}
