// The reader's table of contents: six categories of tips and the help
// entry, each with its code, its block of command numbers and its titles.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The reader's own commands.
constexpr uint16_t cmWriteListing = 100;
constexpr uint16_t cmPrintTip = 101;
// Finding a text in the collection, and again in the front tip.
constexpr uint16_t cmFind = 252;
constexpr uint16_t cmFindNext = 253;
constexpr uint16_t cmFindPrevious = 254;
// Title commands: 25 for each category, back to back.
constexpr uint16_t firstTitleCommand = 102;
constexpr uint16_t lastTitleCommand = 251;
constexpr uint16_t commandsPerCategory = 25;

// A title table: titles in tip-index order, closed by a null entry.
using TTitleTable = const char* const*;

struct TTipCategory {
    std::string_view Caption;
    std::string_view Code;
    uint16_t FirstCommand;
    TTitleTable Titles;
};

constexpr int categoryCount = 6;
extern const TTipCategory Categories[categoryCount];
extern const TTitleTable HelpTitles;
constexpr std::string_view helpCode = "HLP";

// The number of titles before the end marker.
int TitleCount(TTitleTable table);

// What a command opens: the category's code, the tip index and its table.
struct TTipRef {
    std::string_view Code;
    uint16_t Index;
    TTitleTable Titles;
};

// The category block that holds the command, or nothing. The index may
// lie beyond the last title of the block; see TitleAt.
std::optional<TTipRef> TipForCommand(uint16_t command);
// The title with that index, or nullptr when the table is shorter.
const char* TitleAt(TTitleTable table, uint16_t index);
