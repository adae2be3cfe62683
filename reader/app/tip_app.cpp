#include "tip_app.h"

#include "term/keys.h"
#include "textui/menu_view.h"
#include "textui/message_box.h"
#include "textui/screen_cell.h"

TTipApp::TTipApp(TScreenDriver& driver) : TApplication(driver) {
    InitProgram();
    ShowWelcome();
    // The DOS menu drops down at once; what is chosen there becomes the
    // first event of the event loop.
    Message(menuBar, evKeyDown, kbAltO, nullptr);
}

void TTipApp::InitScreen() {
    TApplication::InitScreen();
    // In colour, the desktop pattern is light grey on blue.
    if ((Display().Driver().ScreenMode() & 0x0F) == smCO80)
        (*GetPalette())[0] = static_cast<char>(0x17);
}

void TTipApp::OutOfMemory() {
    MessageBox("Not enough memory available to complete operation.", mfError | mfOKButton);
}
