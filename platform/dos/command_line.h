// The program's command line, kept once at start-up for the parts that read
// it later (the program path, the title-screen switch).
#pragma once

#include <string>

void SetCommandLine(int argc, char** argv);
// Argument i (0 is the program name as started); empty when absent.
std::string ParamStr(int index);
// The number of arguments after the program name.
int ParamCount();
