/*
 * Sends a tip to the printer as one run of CR LF lines between BeginRun and EndRun. PrintError is
 * set by whichever step fails first, and later writes test it and do nothing. PrintCurrentTip
 * supplies the front window's title and viewer and shows a message when the run fails.
 */
#include "tip_printer.h"

#include <string_view>

#include "textui/desktop.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tip_viewer.h"
#include "tip_window.h"

TPrinterDevice PrinterStream;
bool PrintError = false;

void OpenPrinterStream() {
    PrinterStream.Open();
}

bool PrintTip(const std::string* title, const TTipViewer& viewer) {
    // When the run cannot begin, the flag silences every write, but EndRun is still called.
    PrintError = !PrinterStream.BeginRun();
    std::string buffer;
    auto write = [&](std::string_view text) {
        if (PrintError) return;
        buffer.assign(text);
        buffer += "\r\n";
        if (!PrinterStream.Write(buffer)) PrintError = true;
    };
    if (title) {
        write(*title);
        write("");
    }
    const TLineCollection& lines = *viewer.Lines;
    for (int i = 0; i < lines.Count(); ++i) write(lines.Line(i));
    if (!PrintError && !PrinterStream.Write("\f")) PrintError = true;
    // A spooler command reports at its end whether it took the run.
    if (!PrinterStream.EndRun()) PrintError = true;
    return !PrintError;
}

void PrintCurrentTip() {
    TTipViewer* viewer = CurrentTipViewer();
    if (!viewer) return;
    // The cast relies on CurrentTipViewer giving a viewer only when the desktop's current window
    // is a TTipWindow.
    auto* window = static_cast<TTipWindow*>(TProgram::deskTop->current);
    if (!PrintTip(window->title, *viewer))
        MessageBox("\x03Printer error; please check your printer.", mfError | mfOKButton);
}
