/*
 * Lets the user pick a file name by typing or from a list. A successful ChangeDirectory keeps
 * directory, wildcard, list, input line and pane in step. The list reports focus and choice as
 * broadcasts to HandleEvent, which updates the line and the pane or calls Chosen; a chosen file
 * comes back as a cmFileOpen command, as if from a button. That command ends the modal state, and
 * Valid decides whether the name stands or only changes the listing. directory_ holds names as
 * they are on disk, while wildCard_ and the input line hold screen text.
 */
#include "file_dialog.h"

#include <sys/stat.h>

#include <climits>
#include <memory>

#include "button.h"
#include "commands.h"
#include "dos_wildcard.h"
#include "draw_buffer.h"
#include "file_info_pane.h"
#include "file_list.h"
#include "file_name_text.h"
#include "file_paths.h"
#include "history.h"
#include "input_line.h"
#include "label.h"
#include "message_box.h"
#include "scroll_bar.h"
#include "static_text.h"

#ifndef PATH_MAX
#define PATH_MAX 4096
#endif

const int TFileDialog::maxNameLength = PATH_MAX;

namespace {
constexpr int dialogWidth = 58;
constexpr int dialogHeight = 20;
constexpr int buttonLeft = 45;
constexpr int buttonRight = 56;

// Follows symbolic links, so a link to a directory counts as one; a path that stat fails on does
// not.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view title,
                         std::string_view inputName, uint16_t aOptions, uint8_t histId)
    : TDialog(TRect(0, 0, dialogWidth, dialogHeight), title) {
    options |= ofCentered;
    TPathParts parts = SplitPath(wildCard);
    directory_ = CurrentDirectory();
    if (!parts.directory.empty()) directory_ = ResolveTypedPath(directory_, parts.directory);
    // A wildcard that names only a directory lists everything in it.
    wildCard_ = parts.name.empty() ? "*.*" : parts.name;

    // Insertion order is the Tab order; a view that refers to another is
    // inserted after it, so that it goes first when the dialog is destroyed.
    fileName = InsertOwned(*this, std::make_unique<TInputLine>(TRect(3, 3, 40, 4), maxNameLength));
    fileName->SetData(wildCard_);
    InsertOwned(*this, std::make_unique<TLabel>(TRect(2, 2, 4 + CStrLen(inputName), 3), inputName,
                                                fileName));
    InsertOwned(*this, std::make_unique<THistory>(TRect(40, 3, 43, 4), fileName, histId));

    auto* bar = InsertOwned(*this, std::make_unique<TScrollBar>(TRect(39, 6, 40, 16)));
    fileList = InsertOwned(*this, std::make_unique<TFileList>(TRect(3, 6, 39, 16), bar));
    InsertOwned(*this, std::make_unique<TLabel>(TRect(2, 5, 10, 6), "F~i~les", fileList));

    InsertButtons(aOptions);

    infoPane =
        InsertOwned(*this, std::make_unique<TFileInfoPane>(TRect(1, 17, dialogWidth - 1, 19)));
    infoPane->SetDirectory(directory_, wildCard_);

    fileName->Select();
    // Comes last because a new list broadcasts its first entry, and HandleEvent then uses infoPane
    // and fileName.
    if (!(aOptions & fdNoLoadDir)) ReadDirectory();
}

void TFileDialog::InsertButtons(uint16_t aOptions) {
    static const TButtonChoice choices[] = {{fdOpenButton, "~O~pen", cmFileOpen},
                                            {fdOKButton, "O~K~", cmFileOpen},
                                            {fdReplaceButton, "~R~eplace", cmFileReplace},
                                            {fdClearButton, "~C~lear", cmFileClear},
                                            {0, "Cancel", cmCancel, false},
                                            {fdHelpButton, "Help", cmHelp, false}};
    std::vector<TButtonChoice> shown = ShownButtons(choices, aOptions);
    // Six buttons three rows apart would start the last one at row 18 and run it to the dialog's
    // bottom edge at 20; two rows apart it starts at 13.
    int step = shown.size() <= 5 ? 3 : 2;
    InsertButtonRow(*this, shown, {buttonLeft, 3}, {0, step}, {buttonRight - buttonLeft, 2});
}

void TFileDialog::GetFileName(std::string& name) const {
    name = ResolveTypedPath(directory_, fileName->GetData());
}

void TFileDialog::ReadDirectory() {
    // directory_ and wildCard_ stay as they are, so a later call tries the same directory again.
    if (!ChangeDirectory(directory_, wildCard_, false)) fileList->NewList({});
}

bool TFileDialog::ChangeDirectory(const std::string& directory, const std::string& wildCard,
                                  bool report) {
    // The listing is read into a local first: until that succeeds no member is touched.
    std::vector<TDirEntry> entries;
    if (!ReadDirectoryListing(directory, NameFromScreen(wildCard), entries)) {
        if (report)
            MessageBox(std::string(1, centreMark) + "Cannot read the directory " +
                           NameForScreen(directory) + ".",
                       mfError | mfOKButton);
        return false;
    }
    directory_ = directory;
    wildCard_ = wildCard;
    fileList->NewList(std::move(entries));
    // Has to follow NewList, whose focus broadcast may have put the first entry's name in the
    // line.
    fileName->SetData(wildCard_);
    infoPane->SetDirectory(directory_, wildCard_);
    return true;
}

void TFileDialog::Chosen(const std::string& name, bool isDirectory) {
    if (isDirectory) {
        // The name comes from the listing as it is on disk, so it is resolved without the
        // conversion from screen text that typed names get.
        ChangeDirectory(ResolvePath(directory_, name), wildCard_);
        return;
    }
    fileName->SetData(NameForScreen(name));
    TEvent e;
    e.what = evCommand;
    e.message.command = cmFileOpen;
    e.message.infoPtr = this;
    PutEvent(e);
}

void TFileDialog::HandleEvent(TEvent& event) {
    // Only names the dialog accepts join the history, whole (see Valid),
    // not whatever stands in the line when a button is pressed.
    if (event.what == evBroadcast && event.message.command == cmRecordHistory &&
        event.message.infoPtr != this) {
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
    if (event.what == evCommand) {
        uint16_t command = event.message.command;
        // When the dialog is not modal the command stays uncleared, for the code that passed it
        // in.
        if ((command == cmFileOpen || command == cmFileReplace || command == cmFileClear) &&
            GetState(sfModal)) {
            EndModal(command);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        // Other broadcasts may carry something else in infoPtr; entry is used only under the two
        // commands whose info is a TDirEntry.
        auto* entry = static_cast<const TDirEntry*>(event.message.infoPtr);
        if (event.message.command == cmFileFocused) {
            infoPane->SetEntry(entry);
            // What the user moves to in the list becomes the name, unless
            // the user is typing one.
            if (entry && current != fileName)
                fileName->SetData(NameForScreen(entry->name) + (entry->isDirectory ? "/" : ""));
        } else if (event.message.command == cmFileDoubleClicked && entry) {
            TDirEntry chosen = *entry;  // the listing may be replaced
            ClearEvent(event);
            Chosen(chosen.name, chosen.isDirectory);
        }
    }
}

bool TFileDialog::Valid(uint16_t command) {
    if (!TDialog::Valid(command)) return false;
    if (command == cmValid || command == cmCancel || command == cmFileClear) return true;
    const std::string& text = fileName->GetData();
    if (text.empty()) return false;
    TPathParts parts = SplitPath(text);
    if (HasWildcard(parts.name)) {
        ChangeDirectory(
            ResolveTypedPath(directory_, parts.directory.empty() ? "." : parts.directory),
            parts.name);
        return false;
    }
    std::string path = ResolveTypedPath(directory_, text);
    // A trailing slash asks for a directory even where none exists; ChangeDirectory then reports
    // the failure.
    if (text.back() == '/' || IsDirectory(path)) {
        ChangeDirectory(path, wildCard_);
        return false;
    }
    // The history keeps the whole name, so that it means the same file
    // whichever directory a later dialog starts in.
    if (!path.empty() && path.front() == '/') fileName->SetData(NameForScreen(path));
    // The info is this dialog, which is how HandleEvent tells this message from the ones it drops.
    // The whole path must be in the line by now, since the line is what gets recorded.
    Message(this, evBroadcast, cmRecordHistory, this);
    return true;
}
