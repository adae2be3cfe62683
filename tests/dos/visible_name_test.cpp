#include "dos/visible_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VisibleNameTest, ControlsAndBrokenCharactersAreEscapedAndTheRestKept) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain name.txt", "plain name.txt"},
        {"back\\slash", "back\\slash"},
        {"new\nline", "new\\nline"},
        {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
        {"\x1b[2J\x1b]0;title\x07", "\\033[2J\\033]0;title\\a"},
        {std::string("nul\0x", 5), "nul\\000x"},
        {"\x01\x1f\x7f", "\\001\\037\\177"},
        // C1 controls, in UTF-8 and as bare bytes.
        {"\xc2\x80\xc2\x9b"
         "2J\xc2\x9f",
         "\\302\\200\\302\\2332J\\302\\237"},
        {"\x9b"
         "31m",
         "\\23331m"},
        // Bidirectional controls: the override, the marks, the isolates;
        // the characters beside them stay.
        {"invoice\xe2\x80\xaetxt.exe", "invoice\\342\\200\\256txt.exe"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\342\\200\\216\\342\\200\\217\\330\\234"},
        {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9", "\\342\\200\\252\\342\\201\\246\\342\\201\\251"},
        {"\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa"},
        // UTF-8 characters stay, the first after the C1 range included.
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\xa0",
         "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\xa0"},
        // Invalid UTF-8: Latin-1, cut, overlong, surrogate, beyond U+10FFFF.
        {"caf\xe9", "caf\\351"},
        {"\xe6\x97", "\\346\\227"},
        {"\xc0\x9b\xe0\x80\xaf", "\\300\\233\\340\\200\\257"},
        {"\xed\xa0\x80", "\\355\\240\\200"},
        {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},
        {"\xff\xfe", "\\377\\376"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VisibleName(c.name), c.shown) << testing::PrintToString(c.name);
    }
}

}  // namespace
