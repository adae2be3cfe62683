// The tools' take-over of the console's interrupting keys: Ctrl-C (SIGINT)
// ends a tool at once with exit code 255, whatever it was doing; a write to
// a closed pipe fails like any other write instead of killing the tool.
#pragma once

constexpr int kCtrlCExitCode = 255;

void InstallToolSignalHandlers();
