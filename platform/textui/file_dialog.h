// The standard dialog for choosing a file name: an input line with its
// history, the listing of a directory (its subdirectories, which can be
// entered, and the files that match a wildcard), an information pane and
// the buttons the options ask for. It never changes the process's current
// directory; names are taken relative to the directory it lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialog.h"

class TInputLine;
class TFileList;
class TFileInfoPane;

// Options.
constexpr uint16_t fdOKButton = 0x0001;       // "O~K~", issues cmFileOpen
constexpr uint16_t fdOpenButton = 0x0002;     // "~O~pen", issues cmFileOpen
constexpr uint16_t fdReplaceButton = 0x0004;  // "~R~eplace", issues cmFileReplace
constexpr uint16_t fdClearButton = 0x0008;    // "~C~lear", issues cmFileClear
constexpr uint16_t fdHelpButton = 0x0010;     // "Help", issues cmHelp
constexpr uint16_t fdNoLoadDir = 0x0100;      // leave the list empty until ReadDirectory

class TFileDialog : public TDialog {
  public:
    // wildCard may carry a directory ("src/*.cpp"); without one the process's
    // current directory is listed. inputName labels the input line
    // ("~N~ame"); histId is the input line's history list.
    TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
                uint16_t options, uint8_t histId);

    TInputLine* fileName = nullptr;
    TFileList* fileList = nullptr;
    TFileInfoPane* infoPane = nullptr;

    // The name in the input line as an absolute, normalised path.
    void GetFileName(std::string& name) const;
    const std::string& Directory() const { return directory_; }
    const std::string& WildCard() const { return wildCard_; }
    // Lists the directory again; one that cannot be read lists as empty.
    void ReadDirectory();

    void HandleEvent(TEvent& event) override;
    // For the commands that end the dialog with a name: an empty name keeps
    // it open, a directory or a wildcard changes the listing and keeps it
    // open, and anything else is accepted (and joins the history).
    bool Valid(uint16_t command) override;

    // The longest name the input line takes: the platform's path length.
    static const int maxNameLength;

  private:
    // Lists directory with wildCard. On failure the listing stays as it was
    // and, when report is set, the user is told.
    bool ChangeDirectory(const std::string& directory, const std::string& wildCard,
                         bool report = true);
    void Chosen(const std::string& name, bool isDirectory);
    void InsertButtons(uint16_t options);

    std::string directory_;
    std::string wildCard_;
};
