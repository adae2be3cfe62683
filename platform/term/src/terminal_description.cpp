/*
 * Loads what terminfo says about a terminal type into a Description and fills parameters into
 * capability strings. DescribeEnvironment passes TERM to Describe, which resets the description,
 * turns away types it cannot drive and copies the capabilities out. A refusal comes back as a
 * value that RefusalMessage puts into words, while lack of memory is thrown as OutOfMemory. For
 * MoveTo and WithParameters, FillInParameters handles the common codes itself and
 * terminfo::WithParameters gets the rest.
 */
#include "term/terminal_description.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "terminfo_reader.h"

namespace term {
namespace {

// An unset variable reads as empty, so callers need only one test.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether terminfo holds a file for the type, where ncurses looks for it:
// a failed read of an existing type can only be for lack of memory.
bool TerminfoHasEntry(const std::string& name) {
    std::vector<std::string> directories;
    if (std::string own = Environment("TERMINFO"); !own.empty()) directories.push_back(own);
    if (std::string home = Environment("HOME"); !home.empty())
        directories.push_back(home + "/.terminfo");
    std::string list = Environment("TERMINFO_DIRS");
    // Empty parts are skipped: "/a::/b" adds "/a" and "/b".
    for (size_t start = 0; start <= list.size() && !list.empty();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) directories.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        directories.emplace_back(d);
    char hex[3];
    // Entries are filed under the first letter or its two hex digits, so "xterm" is looked for as
    // x/xterm and 78/xterm. The name must not be empty here; Describe has refused that before.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
    for (const std::string& directory : directories) {
        for (const std::string& sub : {std::string(1, name[0]), std::string(hex)})
            if (access((directory + "/" + sub + "/" + name).c_str(), R_OK) == 0) return true;
    }
    return false;
}

// Whether a block several times as large as reading a description takes
// can still be had.
bool MemoryToSpare() {
    constexpr size_t kTrial = 256 << 10;
    // Volatile, so that the compiler keeps an allocation nothing uses.
    void* volatile trial = std::malloc(kTrial);
    if (trial == nullptr) return false;
    // Given back at once, so that the library can have the room.
    std::free(trial);
    return true;
}

// What the screen driver sends with parameters (cursor moves, regions,
// counts) is filled in here, without tinfo's formatting: the parameters,
// constants, arithmetic, %i, %d and %c. False, leaving out as it was, for
// anything else, which tinfo does.
bool FillInParameters(std::string_view capability, int first, int second, std::string& out) {
    int parameters[2] = {first, second};
    constexpr int kDepth = 8;
    int stack[kDepth];
    int depth = 0;
    const size_t start = out.size();
    // Cuts off whatever was appended since the start, so a failure halfway leaves no partial
    // sequence behind.
    const auto fail = [&] {
        out.resize(start);
        return false;
    };
    // A pop from an empty stack gives 0 instead of failing.
    const auto pop = [&] { return depth > 0 ? stack[--depth] : 0; };
    for (size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] != '%') {
            // The plain text up to the next code, at once.
            size_t end = capability.find('%', i);
            if (end == std::string_view::npos) end = capability.size();
            out.append(capability.substr(i, end - i));
            // The loop's own ++i then lands on the '%', or on the end.
            i = end - 1;
            continue;
        }
        if (++i == capability.size()) return fail();
        const char code = capability[i];
        // Only these codes make the stack grow; an operator pops two values before it pushes one,
        // so it needs no test.
        if (depth == kDepth && (code == 'p' || code == '{' || code == '\'')) return fail();
        switch (code) {
            case '%':
                out += '%';
                break;
            case 'i':
                ++parameters[0];
                ++parameters[1];
                break;
            case 'p': {
                if (++i == capability.size() || capability[i] < '1' || capability[i] > '9')
                    return fail();
                const int n = capability[i] - '1';
                // Only two parameters are given; %p3 to %p9 read as 0.
                stack[depth++] = n < 2 ? parameters[n] : 0;
                break;
            }
            case '{': {
                const size_t end = capability.find('}', i);
                if (end == std::string_view::npos || end == i + 1) return fail();
                int value = 0;
                for (size_t d = i + 1; d < end; ++d) {
                    // The limit is tested before the next digit goes in, so value never passes
                    // 1000009 and cannot overflow.
                    if (capability[d] < '0' || capability[d] > '9' || value > 100000) return fail();
                    value = value * 10 + (capability[d] - '0');
                }
                stack[depth++] = value;
                i = end;
                break;
            }
            case '\'':
                if (i + 2 >= capability.size() || capability[i + 2] != '\'') return fail();
                stack[depth++] = static_cast<unsigned char>(capability[i + 1]);
                i += 2;
                break;
            case '+':
            case '-':
            case '*': {
                // The right operand was pushed last, so it comes off first: "%p2%{1}%-" with 5 as
                // the second parameter takes 1, then 5, and leaves 4.
                const int b = pop(), a = pop();
                stack[depth++] = code == '+' ? a + b : code == '-' ? a - b : a * b;
                break;
            }
            case 'd': {
                char digits[16];
                const auto written = std::to_chars(digits, digits + sizeof digits, pop());
                out.append(digits, written.ptr);
                break;
            }
            case 'c': {
                const int value = pop();
                // A single byte has to hold the value; 0 and anything out of range are left to
                // tinfo.
                if (value <= 0 || value > 255) return fail();
                out += static_cast<char>(value);
                break;
            }
            default:
                // Conditionals and printf-like widths, such as %2d, end up here.
                return fail();
        }
    }
    return true;
}

std::string Parameterised(const std::string& capability, int first, int second) {
    std::string out;
    if (FillInParameters(capability, first, second, out)) return out;
    return terminfo::WithParameters(capability, first, second);
}

}  // namespace

// Row and column count from 0; a capability that counts from 1 says so with %i.
std::string Description::MoveTo(int row, int column) const {
    return Parameterised(cursorAddress, row, column);
}

std::string WithParameters(const std::string& capability, int first, int second) {
    return Parameterised(capability, first, second);
}

// The description is complete only when the answer is kNone. After most refusals it holds little
// more than the name.
Refusal Describe(const char* name, Description& description) {
    description = Description{};
    if (name == nullptr || *name == '\0') return Refusal::kNoType;
    description.name = name;
    if (description.name == "dumb") return Refusal::kNoCursorAddressing;
    // A slash would make the name a path leading elsewhere than the entry's own place in a
    // terminfo directory.
    if (description.name.find('/') != std::string::npos) return Refusal::kUnknownType;

    // The library ends the process when it runs out of memory while it
    // reads: make sure first that there is room to spare.
    if (!MemoryToSpare()) throw OutOfMemory();
    int reason = 0;
    terminfo::Result loaded = terminfo::Load(name, reason);
    if (loaded == terminfo::Result::kHardCopy) return Refusal::kNoCursorAddressing;
    if (loaded == terminfo::Result::kNotFound) {
        // A failed load counts as lack of memory if the library says so, or if a readable file is
        // there and the trial allocation fails. Otherwise the type is unknown, even where a file
        // exists.
        if (reason == ENOMEM || (TerminfoHasEntry(description.name) && !MemoryToSpare()))
            throw OutOfMemory();
        return Refusal::kUnknownType;
    }
    description.cursorAddress = terminfo::String("cup");
    // A negative answer becomes 0, so colours is never below 0.
    description.colours = std::max(0, terminfo::Number("colors"));
    description.rgb = terminfo::Flag("RGB") || terminfo::Flag("Tc");
    description.autoMargins = terminfo::Flag("am");
    description.eatsNewline = terminfo::Flag("xenl");
    description.enterAlternate = terminfo::String("smcup");
    description.leaveAlternate = terminfo::String("rmcup");
    description.hideCursor = terminfo::String("civis");
    description.showCursor = terminfo::String("cnorm");
    description.plain = terminfo::String("sgr0");
    description.bold = terminfo::String("bold");
    description.dim = terminfo::String("dim");
    description.reverse = terminfo::String("rev");
    description.underline = terminfo::String("smul");
    description.scrollRegion = terminfo::String("csr");
    description.scrollForward = terminfo::String("ind");
    description.scrollReverse = terminfo::String("ri");
    description.scrollForwardBy = terminfo::String("indn");
    description.scrollReverseBy = terminfo::String("rin");
    description.moveRight = terminfo::String("cuf");
    description.clearScreen = terminfo::String("clear");
    // Only the glyph may use the first parameter: ours are UTF-8, more
    // than the one byte %c would send.
    constexpr std::string_view kGlyphFirst = "%p1%c";
    // The leading glyph code is cut off and the rest kept: "%p1%c\E[%p2%{1}%-%db" leaves
    // "\E[%p2%{1}%-%db", which with a count of 5 as the second parameter becomes "\E[4b". A rep of
    // another form, or one that uses the glyph again, is not taken over.
    if (std::string rep = terminfo::String("rep"); rep.starts_with(kGlyphFirst)) {
        std::string after = rep.substr(kGlyphFirst.size());
        if (after.find("%p1") == std::string::npos) description.repeatAfterGlyph = after;
    }
    const bool hardCopy = terminfo::Flag("hc");
    // Tested last, so the other fields are already filled when this refuses.
    if (description.cursorAddress.empty() || hardCopy) return Refusal::kNoCursorAddressing;
    return Refusal::kNone;
}

std::string RefusalMessage(Refusal refusal, const std::string& name) {
    switch (refusal) {
        case Refusal::kNone:
            return {};
        case Refusal::kNoType:
            return "no terminal type: TERM is not set";
        case Refusal::kUnknownType:
            return "cannot drive the terminal type \"" + name + "\": it is unknown";
        case Refusal::kNoCursorAddressing:
            return "cannot drive the terminal type \"" + name + "\": it cannot place the cursor";
    }
    // Reached only by a value that no case names.
    return {};
}

Refusal DescribeEnvironment(Description& description) {
    // getenv gives null for an unset TERM, which Describe answers with kNoType.
    return Describe(std::getenv("TERM"), description);
}

}  // namespace term
