// The reader's application object.
#pragma once

#include "textui/application.h"
#include "textui/command_set.h"

struct TMenu;
struct TMenuItem;

class TTipApp : public TApplication {
  public:
    // Builds the desktop, status line and menu bar, greets the user and
    // leaves the DOS menu open for the first action.
    explicit TTipApp(TScreenDriver& driver);

    void HandleEvent(TEvent& event) override;
    void Idle() override;
    void InitMenuBar() override;
    void InitScreen() override;
    void InitStatusLine() override;
    void OutOfMemory() override;

    void ShowWelcome();
};

// The command sets that the idle pass switches.
extern const TCommandSet WindowCommands;
extern const TCommandSet PrintCommands;
extern const TCommandSet ListingCommands;
extern const TCommandSet TipCommands;
// Finding is refused while a dialog or message box is up, and finding
// again needs a tip window in front.
extern const TCommandSet FindCommands;
extern const TCommandSet FindAgainCommands;

// The hidden keys of finding.
constexpr uint16_t kbCtrlF = 0x2106;
constexpr uint16_t kbShiftF3 = 0x5600;

// The menu items for the titles of a table from a position on, the first
// issuing command and each further one the next number.
TMenuItem* TitleItems(const char* const* table, int position, uint16_t command);
TMenu* TitleMenu(const char* const* table, uint16_t firstCommand);
