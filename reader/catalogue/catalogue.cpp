/*
 * Maps command numbers to tips through constant tables. A title command falls into a category's
 * block of 25 numbers, its offset there is the tip index, and the index picks the title.
 * TipForCommand does the first two steps without looking at the table's length, so a caller that
 * needs a title asks TitleAt, which does. The walks over the tables stop at the null entry, the
 * only mark of their end.
 */
#include "catalogue.h"

#include "textui/commands.h"

namespace {

// The position is the index and so decides the command: "A File by Any Other Name" at 5 answers to
// 102 + 5 = 107. The tip's base name is made from the same index, so a title inserted in the
// middle renumbers those after it in both.
const char* const dosTitles[] = {"Reduce Your Waste",
                                 "Bouncing Buffers to High Memory",
                                 "My Old Familiar Shell",
                                 "An Audible Pause",
                                 "The Pause That Refreshes",
                                 "A File by Any Other Name",
                                 "Quashing Quotes",
                                 "Shifting C:'s",
                                 "DOS 6.0 Double Trouble",
                                 "Time After Time",
                                 "FINDers Keepers",
                                 "Select What You Check",
                                 nullptr};

const char* const sprTitles[] = {"A Comment Column for 1-2-3",
                                 "Right Face",
                                 "Undoing Your Taxes in 1-2-3",
                                 "Duty-Free Imports",
                                 "How to Get a Date in 1-2-3",
                                 "Auditing as Easy as 1-2-3",
                                 nullptr};

const char* const utlTitles[] = {"Clearing Killer Keystrokes",
                                 "Put a Hex on Your Keyboard",
                                 "Usurping Upper Memory",
                                 "Everything Must Go",
                                 "Floppy Disk Snoop",
                                 "Is It Ready Yet?",
                                 "Logging Logins",
                                 "Dialing Direct From DOS",
                                 "Copy Codes",
                                 "Weekly Cleaner",
                                 "Expanding SmartDrive",
                                 "System Savior",
                                 "Daylight Saving",
                                 nullptr};

const char* const winTitles[] = {"Stealth Icons",
                                 "Windows Detection Redux",
                                 "Ending Voyeurism Under Windows",
                                 "Prompt Windows",
                                 "Think Twice",
                                 "Incredible Shrinking Wallpaper",
                                 "The World's Cheapest Sound Card",
                                 nullptr};

const char* const wprTitles[] = {"Merging Macros in WordPerfect",
                                 "Reverse Printing for WPWin",
                                 "Untying NOTs in WordPerfect",
                                 "Instant Accents",
                                 "Delete to Order",
                                 "Counting WP Pages, Continued",
                                 "Classic Lines in WordPerfect",
                                 "Ingenious Icons for WinWord",
                                 "Watching WordPerfect",
                                 "WinWord: Blank in the Fills",
                                 "Counting Pages in WP Concluded",
                                 "Parlez-Vous WordPerfect?",
                                 "Word in Reverse",
                                 nullptr};

const char* const mscTitles[] = {"Great Escapes",
                                 "Ready Rolodex",
                                 "Disconnecting Your Extension",
                                 "Dot Your Lines In CorelDraw",
                                 "Stretching Memory",
                                 "BASIC Upgrade",
                                 "A Visible Pause in Visual Basic",
                                 "Outsmarting FoxPro",
                                 nullptr};

const char* const hlpTitles[] = {"Tipstream Volume 6 Help", nullptr};

}  // namespace

// The blocks lie 25 apart and must not overlap: 227 + 24 = 251 ends the last one, just below
// cmFind at 252. A table can hold 25 titles at most before its commands run into the next block.
// The tildes enclose the hot letter.
const TTipCategory Categories[categoryCount] = {
    {"D~O~S", "DOS", 102, dosTitles},
    {"~S~preadsheet", "SPR", 127, sprTitles},
    {"~U~tilities", "UTL", 152, utlTitles},
    {"~W~indows", "WIN", 177, winTitles},
    {"Wo~r~dprocessing", "WPR", 202, wprTitles},
    {"~M~isc", "MSC", 227, mscTitles},
};

const TTitleTable HelpTitles = hlpTitles;

int TitleCount(TTitleTable table) {
    int n = 0;
    while (table && table[n]) ++n;
    return n;
}

// 130 lies in the block from 127 and gives SPR with index 3, "Duty-Free Imports". 150 gives index
// 23, though that table has six titles.
std::optional<TTipRef> TipForCommand(uint16_t command) {
    if (command == cmHelp) return TTipRef{helpCode, 0, HelpTitles};
    for (const TTipCategory& c : Categories) {
        if (command >= c.FirstCommand && command <= c.FirstCommand + commandsPerCategory - 1)
            return TTipRef{c.Code, static_cast<uint16_t>(command - c.FirstCommand), c.Titles};
    }
    // The listing, print and find commands end here, since 100, 101 and 252 to 254 lie outside the
    // blocks.
    return std::nullopt;
}

// Walks up to the index instead of reading table[index], which could lie past the null entry:
// index 23 in a table of six titles stops at the seventh entry and gives nullptr.
const char* TitleAt(TTitleTable table, uint16_t index) {
    for (uint16_t i = 0; table && table[i]; ++i)
        if (i == index) return table[i];
    return nullptr;
}
