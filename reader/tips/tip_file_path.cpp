/*
 * Builds a tip's file name from its code and index and picks the path to open, trying the current
 * directory before the program's.
 */
#include "tip_file_path.h"

#include "dos/file_attributes.h"
#include "dos/file_search.h"
#include "dos/program_path.h"

namespace {
constexpr size_t codeLength = 3;
constexpr size_t indexDigits = 3;
constexpr size_t maxFileNameLength = 12;  // an 8.3 name

// Everything up to and including the last "/", without that "/" unless it
// is the root itself.
std::string ProgramDirectory(const std::string& programPath) {
    const size_t slash = programPath.find_last_of('/');
    if (slash == std::string::npos) return {};
    // For "/TSVIEW" the part before the slash is empty, which the caller would take as no
    // directory.
    if (slash == 0) return "/";
    return programPath.substr(0, slash);
}
}  // namespace

std::string TipBaseName(const std::string& code, uint16_t index) {
    // Index 7 becomes "007". The cut to three digits also keeps the subtraction below from
    // wrapping: 1234 becomes "123" and gets no zeros.
    std::string number = std::to_string(index).substr(0, indexDigits);
    number.insert(0, indexDigits - number.size(), '0');
    return "TS" + code.substr(0, codeLength) + number;
}

std::string TipFilePathFor(const std::string& baseName, const std::string& programPath) {
    // "TSSPR002" with ".TIP" is exactly 12 characters; a longer base name loses the end of its
    // extension.
    const std::string fileName = (baseName + ".TIP").substr(0, maxFileNameLength);
    if (IsPlainFile(fileName)) return fileName;
    const std::string directory = ProgramDirectory(programPath);
    if (directory.empty()) return fileName;
    std::string found = SearchDirectories(fileName, {directory}, IsPlainFile);
    return found.empty() ? fileName : found;
}

std::string TipFilePath(const std::string& baseName) {
    return TipFilePathFor(baseName, ProgramPath());
}
