/*
 * Copies the listing lines of the front tip to a file the user names. ExportListing gets the name
 * from a dialog and passes it with the viewer to WriteListing, which puts each line to
 * TakeListingLine and writes those it accepts, ended by CR LF. InListing carries the block state
 * from one line to the next, and ListingWriteError stops the writing after a failure.
 */
#include "listing_export.h"

#include <memory>

#include "dos/text_file.h"
#include "dos/write_signal_guard.h"
#include "listing_rule.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/file_dialog.h"
#include "textui/file_name_text.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tip_viewer.h"
#include "tip_window.h"

bool InListing = false;
bool ListingWriteError = false;

namespace {
constexpr uint8_t listingHistory = 100;
}  // namespace

bool WriteListing(const std::string& fileName, const TTipViewer& viewer) {
    // A tip whose last block has no END marker leaves this true, so each walk has to clear it
    // first.
    InListing = false;
    // A FIFO whose reader goes, or the file size limit, fails the write.
    TWriteSignalGuard writesFailQuietly;
    // Opening for reading is the test: a device or a FIFO exists too.
    if (OpenForReadingStatus(fileName) == 0) {
        uint16_t answer = MessageBox(NameForScreen(fileName) + " exists. Overwrite?",
                                     mfWarning | mfYesButton | mfNoButton | mfCancelButton);
        // No and Cancel both leave the file untouched, and true keeps ExportListing from showing
        // an error.
        if (answer != cmYes) return true;
    }
    TTextFileWriter ListingFile;
    if (ListingFile.Create(fileName) != 0) return false;
    ListingWriteError = false;
    const TLineCollection& lines = *viewer.Lines;
    std::string out;
    for (int i = 0; i < lines.Count(); ++i) {
        if (ListingWriteError) continue;
        std::string_view line = lines.Line(i);
        if (!TakeListingLine(line, InListing)) continue;
        out.assign(line);
        out += "\r\n";
        if (!ListingFile.Write(out)) ListingWriteError = true;
    }
    // The file is closed even after a failed write, and a failing close alone also makes the
    // result false.
    bool closed = ListingFile.Close() == 0;
    return closed && !ListingWriteError;
}

void ExportListing() {
    if (!CurrentTipViewer()) return;
    auto dialog = BuildValidView<TFileDialog>([] {
        return std::make_unique<TFileDialog>("*.*", "Write listing to a file", "~N~ame", fdOKButton,
                                             listingHistory);
    });
    std::string name;
    // The dialog is given away to ExecDialog, so the name is taken in the callback, while the
    // dialog can still be asked.
    uint16_t result = ExecDialog(std::move(dialog), [&](TFileDialog& d, uint16_t ended) {
        if (ended != cmCancel) d.GetFileName(name);
    });
    if (result == cmCancel) return;
    TTipViewer* viewer = CurrentTipViewer();
    if (viewer && !WriteListing(name, *viewer))
        MessageBox(
            "\x03"
            "Cannot write to " +
                NameForScreen(name) + ".",
            mfError | mfOKButton);
}
