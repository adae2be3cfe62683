/*
 * Keeps one process-wide list of texts per history number, oldest first, without duplicates or
 * empty texts, and at most 20 long.
 */
#include "history_list.h"

#include <algorithm>
#include <map>

namespace {
constexpr size_t maxEntries = 20;
std::map<uint8_t, std::vector<std::string>>& Lists() {
    static std::map<uint8_t, std::vector<std::string>> lists;
    return lists;
}
}  // namespace

void InitHistory() {
    Lists().clear();
}

void DoneHistory() {
    Lists().clear();
}

void HistoryAdd(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    auto& list = Lists()[id];
    // Erasing before appending moves a repeated text to the end: a, b, c plus a gives b, c, a.
    list.erase(std::remove(list.begin(), list.end(), std::string(text)), list.end());
    list.emplace_back(text);
    if (list.size() > maxEntries) list.erase(list.begin());
}

const std::vector<std::string>& HistoryOf(uint8_t id) {
    return Lists()[id];
}
