// Writes the title screen of one display family as a PNG file, as the
// screen shows it:  tipstream_titlesnap ega|herc|cga <file.png>
#include <iostream>
#include <map>
#include <string>

#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/graph.h"
#include "graphics/graphics_device.h"
#include "graphics/image_file.h"
#include "graphics/memory_device.h"
#include "titlescreen/title_drawing.h"

// Returns 2 for wrong arguments and 1 when the mode or the output file fails.
int main(int argc, char** argv) {
    const std::map<std::string, int> drivers = {{"ega", EGA}, {"herc", HercMono}, {"cga", CGA}};
    // A wrong argument count gives the same end iterator as an unknown name, so one test covers
    // both.
    const auto chosen = argc == 3 ? drivers.find(argv[1]) : drivers.end();
    if (chosen == drivers.end()) {
        std::cerr << "usage: tipstream_titlesnap ega|herc|cga <file.png>\n";
        return 2;
    }
    MemoryDevice screen(chosen->second);
    // The device has to be in place before initgraph, so that the drawing goes to memory.
    SetGraphicsDevice(&screen);
    registerdriver(HercDriver());
    registerdriver(EgaVgaDriver());
    registerdriver(CgaDriver());
    registerfont(TriplexFontBlock());

    // Used below without a check: each driver in the table above has a family.
    const auto family = FamilyForDriver(chosen->second);
    int driver = family->driver;
    int mode = family->mode;
    initgraph(driver, mode, "");
    if (graphresult() < 0) {
        std::cerr << "tipstream_titlesnap: the mode cannot be set up\n";
        return 1;
    }
    DrawTitleScreen(family->kind);
    PresentGraphics();
    closegraph();
    // Read from the device object, which outlives closegraph. If nothing was shown, that is
    // reported like a failed write.
    const auto& shown = screen.LastShown();
    if (!shown || !WritePng(argv[2], shown->pixels, shown->colours)) {
        std::cerr << "tipstream_titlesnap: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
