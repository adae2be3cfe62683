// killtree's lines on the console: one before each removal, and the message
// of a failure that stopped it. To a terminal, control characters in names
// are shown escaped; to a file or a pipe, names keep their exact bytes.
#pragma once

#include <string_view>

#include "common/console_writer.h"
#include "killtree/tree_walk.h"

class RemovalReport : public RemovalLog {
  public:
    explicit RemovalReport(ConsoleWriter& out) : out_(out) {}

    void RemovingFile(std::string_view name) override;
    void RemovingDirectory(std::string_view name) override;
    void CannotEnter(std::string_view name);
    void FileSystemRootRefused(std::string_view name);
    // The message for how the walk ended; none when it emptied the tree.
    void WalkEnded(const WalkOutcome& outcome);

  private:
    void Line(std::string_view message, std::string_view name);

    ConsoleWriter& out_;
};
