/*
 * Flattens the category tables and the help table into one list, built on the first call and kept
 * for the rest of the program. Names are looked up in that list by base name.
 */
#include "catalogue_tips.h"

#include "tips/tip_file_path.h"

namespace {

std::string WithoutTildes(std::string_view caption) {
    std::string s;
    for (char c : caption)
        if (c != '~') s += c;
    return s;
}

std::vector<TCatalogueTip> MakeCatalogueTips() {
    std::vector<TCatalogueTip> tips;
    auto add = [&](std::string category, std::string_view code, TTitleTable titles) {
        for (uint16_t i = 0; titles[i]; ++i)
            tips.push_back(
                {category, code, i, titles, titles[i], TipBaseName(std::string(code), i)});
    };
    for (const TTipCategory& c : Categories) add(WithoutTildes(c.Caption), c.Code, c.Titles);
    add("Help", helpCode, HelpTitles);
    return tips;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

const std::vector<TCatalogueTip>& CatalogueTips() {
    // Never changed after it is built, so pointers to its elements, as in TFoundTip, stay valid.
    static const std::vector<TCatalogueTip> tips = MakeCatalogueTips();
    return tips;
}

std::optional<TCatalogueTip> CatalogueTipNamed(std::string_view name) {
    std::string upper;
    for (char c : name) upper += Upper(c);
    constexpr std::string_view extension = ".TIP";
    // The name must be longer than the extension, so ".TIP" alone is not cut to an empty name.
    if (upper.size() > extension.size() && upper.ends_with(extension))
        upper.resize(upper.size() - extension.size());
    for (const TCatalogueTip& tip : CatalogueTips())
        if (tip.baseName == upper) return tip;
    return std::nullopt;
}
