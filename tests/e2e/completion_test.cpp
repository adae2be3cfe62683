// tsview's bash completion, run in a bash of its own: the options, and the
// tip names after --show and --listing in the case they are typed in.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

// What the completion offers for the words, the last being completed, with
// the built tsview found through PATH as an installed one would be.
std::vector<std::string> Offered(const ScratchFolder& home, const std::vector<std::string>& words) {
    std::string line = "env HOME=" + TmuxSession::Quote(home.Path()) +
                       " HISTFILE=/dev/null PATH=" + TmuxSession::Quote(TIPSTREAM_BIN_DIR) +
                       ":\"$PATH\" bash --norc --noprofile -c " +
                       TmuxSession::Quote(
                           "source \"$0\" && COMP_WORDS=(\"$@\") && "
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _tsview && "
                           "printf '%s\\n' \"${COMPREPLY[@]}\"") +
                       " " +
                       TmuxSession::Quote(std::string(TIPSTREAM_SOURCE_DIR) +
                                          "/reader/app/tsview.bash-completion");
    for (const std::string& word : words) line += " " + TmuxSession::Quote(word);
    ShellResult result = RunShell(line);
    EXPECT_EQ(result.code, 0) << line;
    std::vector<std::string> offered;
    for (const std::string& name : result.lines)
        if (!name.empty()) offered.push_back(name);
    std::sort(offered.begin(), offered.end());
    return offered;
}

// The bundled tip names that begin with the prefix, in upper or lower case.
std::vector<std::string> TipsBeginningWith(const std::string& prefix, bool lower = false) {
    std::vector<std::string> names;
    for (std::string name : BundledTipNames()) {
        if (!name.starts_with(prefix)) continue;
        if (lower)
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    std::vector<std::string> words;
    std::vector<std::string> offered;
};

}  // namespace

TEST(BashCompletion, OffersTheOptionsAndTheTipNames) {
    ScratchFolder home("tipstream-completion");
    ASSERT_EQ(TipsBeginningWith("TSU").size(), 13u);
    const std::vector<Case> cases = {
        {{"tsview", "--sh"}, {"--show"}},
        {{"tsview", "--li"}, {"--list", "--listing"}},
        {{"tsview", "+"}, {"+c", "+e", "+h", "+n"}},
        {{"tsview", "--show", "TSU"}, TipsBeginningWith("TSU")},
        {{"tsview", "--show", "TsW"}, TipsBeginningWith("TSW")},
        {{"tsview", "--listing", "tsutl00"}, TipsBeginningWith("TSUTL00", true)},
        {{"tsview", "--show", "tsutl005.tip"}, {"tsutl005"}},
        {{"tsview", "--show", ""}, BundledTipNames()},
        {{"tsview", "--show", "TSX"}, {}},
        {{"tsview", "--find", "TS"}, {}},
    };
    for (const Case& c : cases) {
        std::string typed;
        for (const std::string& word : c.words) typed += word + " ";
        EXPECT_EQ(Offered(home, c.words), c.offered) << typed;
    }
}
