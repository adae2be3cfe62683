#include "program_path.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "command_line.h"
#include "file_attributes.h"
#include "file_search.h"

namespace {
constexpr const char* programFileName = "tsview";

std::string PathOfOwnExecutable() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        if (buffer.size() >= 65536) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool IsExecutableFile(const std::string& path) {
    return IsPlainFile(path) && access(path.c_str(), X_OK) == 0;
}

// The installed program is a link in the bin directory to the file beside
// the tips, so links are resolved here as the system resolves them for its
// own answer.
std::string ResolvedPath(const std::string& path) {
    if (path.empty()) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string FindProgramPath() {
    std::string path = PathOfOwnExecutable();
    if (!path.empty()) return path;
    const char* searchList = std::getenv("PATH");
    return ResolvedPath(ProgramPathFromCommandLine(ParamStr(0), searchList ? searchList : ""));
}
}  // namespace

std::string ProgramPath() {
    static const std::string path = FindProgramPath();
    return path;
}

std::string ProgramPathFromCommandLine(const std::string& argv0, const std::string& searchList) {
    if (argv0.find('/') != std::string::npos) return argv0;
    // Only PATH is searched, not the current directory first: that is where
    // the shell found a program started by its bare name.
    return SearchDirectories(programFileName, SplitSearchList(searchList), IsExecutableFile);
}
