// Every tip of the catalogue, in menu order, and the help text last: what
// the collection search walks and what the shell lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

struct TCatalogueTip {
    // The category's caption without its hot-letter marks ("Spreadsheet").
    std::string category;
    std::string_view code;
    uint16_t index;
    TTitleTable titles;
    const char* title;
    std::string baseName;

    bool IsHelp() const { return code == helpCode; }
};

const std::vector<TCatalogueTip>& CatalogueTips();

// The tip a name given by the user stands for: its base name (TSUTL005)
// in any case, with or without ".TIP".
std::optional<TCatalogueTip> CatalogueTipNamed(std::string_view name);
