// What the end-to-end tests share: the built reader, a terminal to run it in
// and a folder to run it from.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scratch_folder.h"
#include "tmux_session.h"

inline std::string TsviewPath() {
    return std::string(TIPSTREAM_BIN_DIR) + "/tsview";
}

// The environment of a UTF-8 terminal with colours, for the command line.
inline const std::string utf8Terminal = "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color";
