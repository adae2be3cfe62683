// What the end-to-end tests share: the built reader, a terminal to run it in
// and a folder to run it from.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tmux_session.h"

inline std::string TsviewPath() {
    return std::string(TIPSTREAM_BIN_DIR) + "/tsview";
}

// The environment of a UTF-8 terminal with colours, for the command line.
inline const std::string utf8Terminal = "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color";

// What a shell command line wrote on standard output, line by line, and
// its exit code.
struct ShellResult {
    std::vector<std::string> lines;
    int code = -1;
};

inline ShellResult RunShell(const std::string& commandLine) {
    ShellResult result;
    std::string out;
    if (FILE* pipe = ::popen(commandLine.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        const int status = ::pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
}

// The names of the bundled tip files (TSDOS000 ...) without .TIP, sorted.
inline std::vector<std::string> BundledTipNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TIPSTREAM_SOURCE_DIR) + "/tips")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("TS") && name.ends_with(".TIP"))
            names.push_back(name.substr(0, name.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}
