#include "collection_search.h"

#include "text_search.h"

void SearchCollection(std::string_view needle,
                      const std::function<void(const TTipSearch&)>& visit) {
    for (const TCatalogueTip& tip : CatalogueTips()) {
        TLineCollection lines(5, 5);
        TTipText file = LoadTipLines(tip.baseName, lines);
        std::vector<int> matching = MatchingLines(lines, needle);
        visit({tip, file, lines, matching});
    }
}

std::vector<TFoundTip> FindInCollection(std::string_view needle) {
    std::vector<TFoundTip> found;
    SearchCollection(needle, [&](const TTipSearch& s) {
        if (!s.matching.empty()) found.push_back({&s.tip, static_cast<int>(s.matching.size())});
    });
    return found;
}
