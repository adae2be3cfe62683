// Input histories: for each history number, the texts entered before,
// newest last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void InitHistory();
void DoneHistory();
// Records a text under a history number; an earlier equal entry moves up.
void HistoryAdd(uint8_t id, std::string_view text);
const std::vector<std::string>& HistoryOf(uint8_t id);
