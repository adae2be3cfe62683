// A fuzzer's input as a file: a reader of files is fed through the file
// system, as it is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch_folder.h"

// Writes the bytes to the fuzzer's one input file and gives its path. The
// folder goes when the fuzzer ends.
inline const std::string& WriteFuzzInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder("tipstream-fuzz");
    static const std::string path = folder.Path("input.tip");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return path;
}
