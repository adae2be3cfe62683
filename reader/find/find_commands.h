// The commands of finding: Ctrl-F (or / in a tip window) searches the
// collection and opens a tip it was found in; F3 and Shift-F3 (n and N)
// go to the next and previous occurrence in the front tip.
#pragma once

#include <string>

#include "catalogue_tips.h"

// The text last found; a tip window not searched yet finds this one again.
extern std::string LastFindText;

// Asks for a text, searches every tip and the help text for it and lets the
// user open one of the tips it is in.
void FindInTips();

// Goes to the next (or previous) occurrence in the front tip window, after
// the highlighted one and round the end; tells the user when there is none.
void FindAgain(bool forwards);

// Opens the tip as its menu item would, or brings its window to the front,
// and shows the first occurrence of text in it.
void ShowFoundTip(const TCatalogueTip& tip, const std::string& text);

// The error box for a text that occurs nowhere.
void ReportTextNotFound();
