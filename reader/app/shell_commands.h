// The reader's commands for the shell: listing the tips, printing one, its
// listing, or every line that holds a text. They need no terminal, draw
// nothing and leave the title screen out.
#pragma once

#include <optional>

// Runs the command that the arguments name. Nothing when they name none,
// and the reader starts; otherwise the exit code: 0 done (for --find:
// something matched), 1 nothing matched, 2 an error, told on stderr.
std::optional<int> RunShellCommand(int argc, char** argv);
