#include "find_commands.h"

#include <typeinfo>

#include "collection_search.h"
#include "find_dialogs.h"
#include "text_search.h"
#include "textui/desktop.h"
#include "textui/memory.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

std::string LastFindText;

namespace {

// The frontmost window that shows the tip with this base name.
TTipWindow* WindowShowing(const std::string& baseName) {
    if (!TProgram::deskTop) return nullptr;
    for (TView* v : TProgram::deskTop->Subviews())
        if (typeid(*v) == typeid(TTipWindow) && static_cast<TTipWindow*>(v)->BaseName() == baseName)
            return static_cast<TTipWindow*>(v);
    return nullptr;
}

void ShowFirstMatch(TTipViewer& viewer, const std::string& text) {
    auto match = NextMatch(*viewer.Lines, text, TTextPos{0, 0});
    if (match) viewer.ShowMatch(text, match->line, match->column);
}

}  // namespace

void ReportTextNotFound() {
    MessageBox(
        "\x03"
        "Text not found.",
        mfError | mfOKButton);
}

void FindInTips() {
    auto text = AskFindText(LastFindText);
    if (!text || text->empty()) return;
    std::vector<TFoundTip> found = FindInCollection(*text);
    // Tips read while memory ran low are cut short: no answer is better
    // than a wrong one.
    if (LowMemory()) {
        TProgram::application->OutOfMemory();
        RestoreSafetyPool();
        return;
    }
    if (found.empty()) {
        ReportTextNotFound();
        return;
    }
    LastFindText = *text;
    if (auto chosen = ChooseFoundTip(found)) ShowFoundTip(*found[*chosen].tip, *text);
}

void ShowFoundTip(const TCatalogueTip& tip, const std::string& text) {
    TTipWindow* window = WindowShowing(tip.baseName);
    if (window) {
        window->MakeFirst();
    } else {
        OpenTip(tip.code, tip.index, tip.titles);
        // Nothing opens when all slots are taken or the file is missing.
        window = WindowShowing(tip.baseName);
    }
    if (TTipViewer* viewer = window ? window->Viewer() : nullptr) ShowFirstMatch(*viewer, text);
}

void FindAgain(bool forwards) {
    TTipViewer* viewer = CurrentTipViewer();
    if (!viewer) return;
    std::string text = viewer->FindText.empty() ? LastFindText : viewer->FindText;
    if (text.empty()) return;
    // From the highlighted occurrence, or else from the top of the view.
    TTextPos at{viewer->delta.y, 0};
    bool highlighted = viewer->MatchLine >= 0 && viewer->FindText == text;
    if (highlighted) at = {viewer->MatchLine, viewer->MatchColumn};
    std::optional<TTextPos> match;
    if (forwards)
        match =
            NextMatch(*viewer->Lines, text, highlighted ? TTextPos{at.line, at.column + 1} : at);
    else
        match = PreviousMatch(*viewer->Lines, text, at);
    if (!match) {
        ReportTextNotFound();
        return;
    }
    viewer->ShowMatch(text, match->line, match->column);
}
