// Printing a tip on LPT1: its title, an empty line, every line, a form feed.
#pragma once

#include <string>

#include "dos/printer_device.h"

class TTipViewer;

// The printer, opened once at start-up and kept for the whole run.
extern TPrinterDevice PrinterStream;
// Set by the first failed write of a print run; nothing more is sent then.
extern bool PrintError;

void OpenPrinterStream();
// Prints the tip of the front window; a failure is reported to the user.
void PrintCurrentTip();
// Sends one tip to the printer; false when a write failed. title is
// nullptr for a window without a title.
bool PrintTip(const std::string* title, const TTipViewer& viewer);
