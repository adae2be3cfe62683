// Writing the listing of a tip to a file the user names.
#pragma once

#include <string>

class TTipViewer;

// True while the walk is between a BEGIN and the next END marker line.
extern bool InListing;
// Set by the first failed write of a walk; the remaining lines are skipped.
extern bool ListingWriteError;

// Asks for a file name and writes the front tip's listing to it.
void ExportListing();
// Writes the lines of every listing block of viewer to fileName, after
// asking before an existing file is replaced. False when the file could
// not be created, written or closed; true also when the user declined.
bool WriteListing(const std::string& fileName, const TTipViewer& viewer);
