// The path of the running program's own file; tip files are looked for in
// its directory.
#pragma once

#include <string>

// The program's own file as the system tells it (/proc/self/exe), else
// ProgramPathFromCommandLine(ParamStr(0), $PATH) with its links resolved.
// Worked out on the first call and kept, so a later change of directory does
// not move it. Empty when nothing is found.
std::string ProgramPath();

// Where the system does not tell the program's file: argv0 itself when it
// holds a "/", else the first entry of the ":"-separated searchList holding
// an executable regular file named "tsview" (an empty entry is the current
// directory). Empty when nothing is found.
std::string ProgramPathFromCommandLine(const std::string& argv0, const std::string& searchList);
