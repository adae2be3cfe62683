// The two dialogs of finding: the question for the text, and the list of
// the tips it was found in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "collection_search.h"

// The history list of the text to find.
constexpr uint8_t findHistory = 101;

// Asks for the text to find, offering initial; nothing when the user
// cancels.
std::optional<std::string> AskFindText(const std::string& initial);

// One row of the list: category, title and the number of matching lines.
std::string FoundRow(const TFoundTip& found);

// Lets the user choose one of the found tips; its position in found, or
// nothing when the user cancels.
std::optional<size_t> ChooseFoundTip(const std::vector<TFoundTip>& found);
