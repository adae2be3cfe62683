// What the end-to-end tests share: the built reader, a terminal to run it in
// and a folder to run it from.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tmux_session.h"

inline std::string TsviewPath() {
    return std::string(TIPSTREAM_BIN_DIR) + "/tsview";
}

// A temporary directory for one test, removed with everything in it.
struct TempDir {
    TempDir() {
        const char* tmpdir = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/tipstream-e2e-XXXXXX";
        // Without its folder the test must not go on: its paths would be
        // taken from the root.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder from " + pattern);
        path = pattern;
    }
    ~TempDir() { std::system(("chmod -R u+rwx '" + path + "'; rm -rf '" + path + "'").c_str()); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// The environment of a UTF-8 terminal with colours, for the command line.
inline const std::string utf8Terminal = "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color";
