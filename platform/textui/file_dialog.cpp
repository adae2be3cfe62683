#include "file_dialog.h"

#include <sys/stat.h>

#include <climits>

#include "button.h"
#include "commands.h"
#include "dos_wildcard.h"
#include "draw_buffer.h"
#include "file_info_pane.h"
#include "file_list.h"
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
    if (!parts.directory.empty()) directory_ = ResolvePath(directory_, parts.directory);
    wildCard_ = parts.name.empty() ? "*.*" : parts.name;

    // Insertion order is the Tab order; a view that refers to another is
    // inserted after it, so that it goes first when the dialog is destroyed.
    fileName = new TInputLine(TRect(3, 3, 40, 4), maxNameLength);
    fileName->SetData(wildCard_);
    Insert(fileName);
    Insert(new TLabel(TRect(2, 2, 4 + CStrLen(inputName), 3), inputName, fileName));
    Insert(new THistory(TRect(40, 3, 43, 4), fileName, histId));

    auto* bar = new TScrollBar(TRect(39, 6, 40, 16));
    Insert(bar);
    fileList = new TFileList(TRect(3, 6, 39, 16), bar);
    Insert(fileList);
    Insert(new TLabel(TRect(2, 5, 10, 6), "F~i~les", fileList));

    InsertButtons(aOptions);

    infoPane = new TFileInfoPane(TRect(1, 17, dialogWidth - 1, 19));
    Insert(infoPane);
    infoPane->SetDirectory(directory_, wildCard_);

    fileName->Select();
    if (!(aOptions & fdNoLoadDir)) ReadDirectory();
}

void TFileDialog::InsertButtons(uint16_t aOptions) {
    struct Choice {
        uint16_t flag;
        const char* title;
        uint16_t command;
    };
    const Choice choices[] = {{fdOpenButton, "~O~pen", cmFileOpen},
                              {fdOKButton, "O~K~", cmFileOpen},
                              {fdReplaceButton, "~R~eplace", cmFileReplace},
                              {fdClearButton, "~C~lear", cmFileClear},
                              {0, "Cancel", cmCancel},
                              {fdHelpButton, "Help", cmHelp}};
    int count = 0;
    for (const Choice& c : choices)
        if (c.flag == 0 || (aOptions & c.flag)) ++count;
    int step = count <= 5 ? 3 : 2;
    int y = 3;
    bool defaultGiven = false;
    for (const Choice& c : choices) {
        if (c.flag != 0 && !(aOptions & c.flag)) continue;
        uint8_t flags = bfNormal;
        if (!defaultGiven && c.command != cmCancel && c.command != cmHelp) {
            flags = bfDefault;
            defaultGiven = true;
        }
        Insert(new TButton(TRect(buttonLeft, y, buttonRight, y + 2), c.title, c.command, flags));
        y += step;
    }
}

void TFileDialog::GetFileName(std::string& name) const {
    name = ResolvePath(directory_, fileName->GetData());
}

void TFileDialog::ReadDirectory() {
    if (!ChangeDirectory(directory_, wildCard_, false)) fileList->NewList({});
}

bool TFileDialog::ChangeDirectory(const std::string& directory, const std::string& wildCard,
                                  bool report) {
    std::vector<TDirEntry> entries;
    if (!ReadDirectoryListing(directory, wildCard, entries)) {
        if (report)
            MessageBox(std::string(1, centreMark) + "Cannot read the directory " + directory + ".",
                       mfError | mfOKButton);
        return false;
    }
    directory_ = directory;
    wildCard_ = wildCard;
    fileList->NewList(std::move(entries));
    fileName->SetData(wildCard_);
    infoPane->SetDirectory(directory_, wildCard_);
    return true;
}

void TFileDialog::Chosen(const std::string& name, bool isDirectory) {
    if (isDirectory) {
        ChangeDirectory(ResolvePath(directory_, name), wildCard_);
        return;
    }
    fileName->SetData(name);
    TEvent e;
    e.what = evCommand;
    e.message.command = cmFileOpen;
    e.message.infoPtr = this;
    PutEvent(e);
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evCommand) {
        uint16_t command = event.message.command;
        if ((command == cmFileOpen || command == cmFileReplace || command == cmFileClear) &&
            GetState(sfModal)) {
            EndModal(command);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        auto* entry = static_cast<const TDirEntry*>(event.message.infoPtr);
        if (event.message.command == cmFileFocused) {
            infoPane->SetEntry(entry);
            // What the user moves to in the list becomes the name, unless
            // the user is typing one.
            if (entry && current != fileName)
                fileName->SetData(entry->isDirectory ? entry->name + "/" : entry->name);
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
        ChangeDirectory(ResolvePath(directory_, parts.directory.empty() ? "." : parts.directory),
                        parts.name);
        return false;
    }
    std::string path = ResolvePath(directory_, text);
    if (text.back() == '/' || IsDirectory(path)) {
        ChangeDirectory(path, wildCard_);
        return false;
    }
    Message(this, evBroadcast, cmRecordHistory, nullptr);
    return true;
}
