/*
 * Serves the command line without the full screen: lists the tips, prints one or its listing, or
 * searches them all. RunShellCommand checks the arguments and picks one command, whose function
 * collects its text in a TShellOutput and ends through Finish. Errors go to standard error through
 * Fail, which also supplies the exit code.
 */
#include "shell_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dos/io_status.h"
#include "dos/visible_name.h"
#include "find/catalogue_tips.h"
#include "find/collection_search.h"
#include "shell_output.h"
#include "tips/line_collection.h"
#include "tips/listing_rule.h"
#include "tips/tip_text.h"

namespace {

// Must stay zero: the callers of LoadNamedTip take any other value as a failure.
constexpr int exitDone = 0;
constexpr int exitNoMatch = 1;
constexpr int exitError = 2;

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tsview: %s\n", message.c_str());
    return exitError;
}

std::string StatusText(uint16_t status) {
    switch (status) {
        case dosFileNotFound:
            return "no such file";
        case dosPathNotFound:
            return "no such directory";
        case dosAccessDenied:
            return "access denied";
        default:
            return "error " + std::to_string(status);
    }
}

std::string CannotOpen(const std::string& path, uint16_t status) {
    return "cannot open " + path + ": " + StatusText(status);
}

// Ends the output: a closed pipe is no error, any other failed write is.
int Finish(TShellOutput& out, int code) {
    if (!out.Finish())
        return Fail(std::string("cannot write the output: ") + std::strerror(out.Error()));
    return code;
}

int ListTips() {
    TShellOutput out;
    for (const TCatalogueTip& tip : CatalogueTips()) {
        std::string& b = out.Buffer();
        b += tip.baseName + '\t';
        AppendCp437Text(b, tip.category);
        b += '\t';
        AppendCp437Text(b, tip.title);
        b += '\n';
    }
    return Finish(out, exitDone);
}

// The tip that name stands for, read as the viewer reads it; the exit
// code of the failure when there is none.
int LoadNamedTip(std::string_view name, TLineCollection& lines) {
    // Both failures, an unknown name and an unreadable file, are reported here, so a caller only
    // passes the code on.
    auto tip = CatalogueTipNamed(name);
    if (!tip) return Fail("no tip is named " + VisibleName(name));
    TTipText file = LoadTipLines(tip->baseName, lines);
    if (file.status != 0) return Fail(CannotOpen(file.path, file.status));
    return exitDone;
}

int ShowTip(std::string_view name) {
    TLineCollection lines(5, 5);
    if (int code = LoadNamedTip(name, lines)) return code;
    TShellOutput out;
    // Stops early once the output is closed, as when a pipe's reader has quit; Finish still
    // decides the exit code.
    for (int i = 0; i < lines.Count() && !out.Closed(); ++i) {
        AppendGlyphs(out.Buffer(), lines.Line(i));
        out.Buffer() += '\n';
        out.Collected();
    }
    return Finish(out, exitDone);
}

int WriteListingLines(std::string_view name, bool dosBytes) {
    TLineCollection lines(5, 5);
    if (int code = LoadNamedTip(name, lines)) return code;
    TShellOutput out;
    // Kept outside the loop because whether a line belongs to the listing depends on the lines
    // before it. Each line therefore goes through TakeListingLine, in file order.
    bool inListing = false;
    for (int i = 0; i < lines.Count() && !out.Closed(); ++i) {
        std::string_view line = lines.Line(i);
        if (!TakeListingLine(line, inListing)) continue;
        if (dosBytes) {
            // Exactly what the listing file gets.
            out.Buffer() += line;
            out.Buffer() += "\r\n";
        } else {
            AppendCp437Text(out.Buffer(), line);
            out.Buffer() += '\n';
        }
        out.Collected();
    }
    return Finish(out, exitDone);
}

int FindLines(std::string_view typed) {
    std::string text;
    // The tips are in code page 437, so the typed UTF-8 is converted before it is compared.
    if (!Cp437FromUtf8(typed, text))
        return Fail("the text to find has characters that the tips cannot hold");
    if (text.empty()) return Fail("--find needs a text to find");
    TShellOutput out;
    bool matched = false;
    bool failed = false;
    // Called with the result for a tip. A file that cannot be read is reported and remembered, and
    // the return leaves only this call, so matches in other tips can still be printed.
    SearchCollection(text, [&](const TTipSearch& s) {
        if (s.status != 0) {
            Fail(CannotOpen(s.path, s.status));
            failed = true;
            return;
        }
        for (const TFoundLine& line : s.matching) {
            if (out.Closed()) return;
            matched = true;
            std::string& b = out.Buffer();
            // The index counts from 0 and the output from 1: a match at index 11 of TSUTL005
            // starts with TSUTL005:12:.
            b += s.tip.baseName + ':' + std::to_string(line.index + 1) + ':';
            AppendGlyphs(b, line.text);
            b += '\n';
            out.Collected();
        }
    });
    // A failure outranks a match: with one unreadable file the code is 2 even if other tips had
    // matches.
    return Finish(out, failed ? exitError : matched ? exitDone : exitNoMatch);
}

// The title screen's switch (+c, +n ...): the title screen is left out here.
bool IsTitleSwitch(std::string_view arg) {
    return arg.starts_with('+');
}

}  // namespace

bool IsLongOption(std::string_view argument) {
    return argument.starts_with("--");
}

// An empty result sends main on to the title screen; a value ends the program with that code. One
// long option makes the check strict for all arguments: -c alone is let through, but -c --list is
// refused.
std::optional<int> RunShellCommand(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Any other argument (-c, -, +n -q ...) is the title screen's to read or
    // to ignore, as the DOS program did.
    if (std::none_of(args.begin(), args.end(), IsLongOption)) return std::nullopt;

    std::string_view command;
    std::string_view operand;
    bool dos = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--dos") {
            dos = true;
        } else if (a == "--list" || a == "--show" || a == "--listing" || a == "--find") {
            // Also refuses the same command given twice.
            if (!command.empty()) return Fail("give one of --list, --show, --listing, --find");
            command = a;
            if (a != "--list") {
                if (i + 1 >= args.size()) return Fail(std::string(a) + " needs an argument");
                // Taken as it stands and skipped by the loop, so --find --list searches for the
                // text --list.
                operand = args[++i];
            }
        } else if (a == "--help" || a == "--version") {
            // main answers these two when they are the first long option, so here another one came
            // before, as in --list --help.
            return Fail(std::string(a) + " goes before every other option");
        } else if (!IsTitleSwitch(a)) {
            return Fail((IsLongOption(a) ? "unknown option " : "unexpected argument ") +
                        VisibleName(a) + "\nTry 'tsview --help'.");
        }
    }
    // Checked after the loop because --dos may stand before or after --listing. Given alone it
    // ends here too, since command is still empty.
    if (dos && command != "--listing") return Fail("--dos goes with --listing");
    if (command.empty()) return Fail("give one of --list, --show, --listing, --find");
    if (command == "--list") return ListTips();
    if (command == "--show") return ShowTip(operand);
    if (command == "--listing") return WriteListingLines(operand, dos);
    return FindLines(operand);
}
