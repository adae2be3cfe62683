/*
 * Answers a request for help or the version from the first argument alone, and turns a failed
 * write of the answer into exit code 1 with the reason on standard error.
 */
#include "common/information_options.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "common/console_writer.h"

std::optional<int> HandleInformationOption(int argc, char** argv, std::string_view program,
                                           std::string_view usage) {
    if (argc < 2) return std::nullopt;
    const std::string_view option = argv[1];
    ConsoleWriter out(STDOUT_FILENO);
    if (option == "--help") {
        out.Write(usage);
    } else if (option == "--version") {
        out.Write(program);
        out.WriteLine(" (Tipstream Volume 6) " TIPSTREAM_VERSION);
    } else {
        return std::nullopt;
    }
    out.Flush();
    // Asked only after the flush, so that a failure while writing out the last of the text counts
    // too.
    if (!out.Failed()) return 0;
    ConsoleWriter errors(STDERR_FILENO);
    errors.Write(program);
    errors.Write(": write error: ");
    errors.WriteLine(std::strerror(out.Error()));
    errors.Flush();
    return 1;
}
