#include "collection_search.h"

#include <new>

#include "dos/io_status.h"
#include "dos/text_file.h"
#include "tips/tip_file_path.h"

void SearchCollection(std::string_view needle,
                      const std::function<void(const TTipSearch&)>& visit) {
    // One buffer for every file, as large as the largest.
    TWholeTextFile file;
    std::vector<TFoundLine> matching;
    for (const TCatalogueTip& tip : CatalogueTips()) {
        const std::string path = TipFilePath(tip.baseName);
        uint16_t status = dosOk;
        matching.clear();
        try {
            status = file.Read(path);
            if (status == dosOk) FindLinesInText(file.Text(), needle, matching);
        } catch (const std::bad_alloc&) {
            // A tip that does not fit is read as nothing, as a tip cut short
            // by low memory keeps only what it read; Find then reports the
            // low memory.
        }
        visit({tip, path, status, matching});
    }
}

std::vector<TFoundTip> FindInCollection(std::string_view needle) {
    std::vector<TFoundTip> found;
    SearchCollection(needle, [&](const TTipSearch& s) {
        if (!s.matching.empty()) found.push_back({&s.tip, static_cast<int>(s.matching.size())});
    });
    return found;
}
