// The application: a program with the memory reserve, the history lists
// and the window arrangement commands.
#pragma once

#include "program.h"

class TApplication : public TProgram {
  public:
    explicit TApplication(TScreenDriver& driver);
    ~TApplication() override;

    void HandleEvent(TEvent& event) override;
    void Tile();
    void Cascade();
};
