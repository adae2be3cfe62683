#include "listing_export.h"

#include "dos/text_file.h"
#include "listing_rule.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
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
    InListing = false;
    TTextFileReader existing;
    if (existing.Open(fileName) == 0) {
        uint16_t answer = MessageBox(fileName + " exists. Overwrite?",
                                     mfWarning | mfYesButton | mfNoButton | mfCancelButton);
        existing.Close();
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
    bool closed = ListingFile.Close() == 0;
    return closed && !ListingWriteError;
}

void ExportListing() {
    if (!CurrentTipViewer() || !TProgram::application) return;
    auto* dialog =
        new TFileDialog("*.*", "Write listing to a file", "~N~ame", fdOKButton, listingHistory);
    TView* valid = TProgram::application->ValidView(dialog);
    if (!valid) return;
    uint16_t result = TProgram::deskTop->ExecView(valid);
    if (result != cmCancel) {
        std::string name;
        dialog->GetFileName(name);
        TTipViewer* viewer = CurrentTipViewer();
        if (viewer && !WriteListing(name, *viewer))
            MessageBox(
                "\x03"
                "Cannot write to " +
                    name + ".",
                mfError | mfOKButton);
    }
    delete dialog;
}
