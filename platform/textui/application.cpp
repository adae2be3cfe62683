/*
 * Ties the memory and history set-up to the program's lifetime and carries out two window
 * arrangement commands. The base class handles each event first; only what is still a command
 * afterwards is looked at here.
 */
#include "application.h"

#include "commands.h"
#include "desktop.h"
#include "history_list.h"
#include "memory.h"

TApplication::TApplication(TScreenDriver& driver) : TProgram(driver) {
    InitMemory();
    InitHistory();
}

TApplication::~TApplication() {
    DoneHistory();
}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmTile:
            Tile();
            ClearEvent(event);
            break;
        case cmCascade:
            Cascade();
            ClearEvent(event);
            break;
        default:
            break;
    }
}

void TApplication::Tile() {
    // Without a desktop nothing moves, yet HandleEvent still clears the command.
    if (deskTop) deskTop->Tile(deskTop->GetExtent());
}

void TApplication::Cascade() {
    if (deskTop) deskTop->Cascade(deskTop->GetExtent());
}
