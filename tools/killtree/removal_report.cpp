/*
 * Joins a fixed message and a name into one console line, escaping only the name and only for a
 * terminal, and turns a stopped walk's outcome into its last message.
 */
#include "killtree/removal_report.h"

#include "dos/visible_name.h"

void RemovalReport::Line(std::string_view message, std::string_view name) {
    out_.Write(message);
    if (out_.ToTerminal()) {
        out_.WriteLine(VisibleName(name));
    } else {
        out_.WriteLine(name);
    }
}

void RemovalReport::RemovingFile(std::string_view name) {
    Line("Removing file: ", name);
}

void RemovalReport::RemovingDirectory(std::string_view name) {
    Line("Removing ", name);
}

void RemovalReport::CannotEnter(std::string_view name) {
    Line("Error changing to ", name);
}

void RemovalReport::FileSystemRootRefused(std::string_view name) {
    Line(kFileSystemRootRefusal, name);
}

void RemovalReport::WalkEnded(const WalkOutcome& outcome) {
    switch (outcome.end) {
        case WalkEnd::Emptied:
            break;
        case WalkEnd::CannotEnter:
            // The walk passes the entry's own name without its path, so failing at OLD/SUB shows
            // just SUB.
            CannotEnter(outcome.name);
            break;
        case WalkEnd::CannotDelete:
            // No name is needed after a failed unlink, because the line announcing that entry was
            // written just before the attempt.
            out_.WriteLine("Unable to delete");
            break;
        case WalkEnd::FileSystemRoot:
            FileSystemRootRefused(outcome.name);
            break;
    }
}
