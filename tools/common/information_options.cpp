#include "common/information_options.h"

#include <unistd.h>

#include <string>

#include "common/console_writer.h"

bool PrintInformationOption(int argc, char** argv, std::string_view program,
                            std::string_view usage) {
    if (argc < 2) return false;
    const std::string_view option = argv[1];
    ConsoleWriter out(STDOUT_FILENO);
    if (option == "--help") {
        out.Write(usage);
    } else if (option == "--version") {
        out.Write(program);
        out.WriteLine(" (Tipstream Volume 6) " TIPSTREAM_VERSION);
    } else {
        return false;
    }
    out.Flush();
    return true;
}
