// The reader's commands for the shell: listing the tips, printing one, its
// listing, or every line that holds a text. They need no terminal, draw
// nothing and leave the title screen out.
#pragma once

#include <optional>
#include <string_view>

// The reader's own options all begin with "--" (--help, --version, --list,
// --show, --listing, --dos, --find); the DOS program had none.
bool IsLongOption(std::string_view argument);

// Runs the command that the arguments name. Nothing when no argument is a
// long option, and the reader starts; otherwise the exit code: 0 done (for
// --find: something matched), 1 nothing matched, 2 an error (an unknown
// long option among them), told on stderr.
std::optional<int> RunShellCommand(int argc, char** argv);
