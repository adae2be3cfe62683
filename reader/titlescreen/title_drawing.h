// Drawing the title screen once its mode is set up.
#pragma once

#include "title_family.h"

// The publisher's notice at the bottom of the screen.
inline constexpr char kPublisherNotice[] = "Copyright (c) 1993 Tipstream Press";

// The family's colours, both pictures, "Presents:" and the notice, after a
// successful initgraph of the family's driver and mode.
void DrawTitleScreen(TitleFamilyKind kind);
