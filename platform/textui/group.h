// A view made of views: it owns them, keeps them in front-to-back order,
// routes events to them and can run one of them modally.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "view.h"

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    enum SelectMode { normalSelect, enterSelect, leaveSelect };
    enum Phase { phFocused, phPreProcess, phPostProcess };

    // The selected subview.
    TView* current = nullptr;
    Phase phase = phFocused;
    uint16_t endState = 0;

    // Inserts in front of every other subview.
    void Insert(TView* view);
    void InsertBefore(TView* view, TView* target);
    // Takes the view out without destroying it.
    void Remove(TView* view);

    TView* First() const { return views_.empty() ? nullptr : views_.front(); }
    TView* Last() const { return views_.empty() ? nullptr : views_.back(); }
    TView* Behind(const TView* view) const;
    TView* InFrontOf(const TView* view) const;
    // The subviews, front first.
    const std::vector<TView*>& Subviews() const { return views_; }
    // Calls action for each subview, front first, passing over those that
    // an earlier call took out.
    template <class Action>
    void ForEach(Action&& action);
    template <class Test>
    TView* FirstThat(Test&& test) const {
        for (TView* v : views_)
            if (test(v)) return v;
        return nullptr;
    }
    int IndexOf(const TView* view) const;

    void SetCurrent(TView* view, SelectMode mode);
    // Selects the frontmost selectable, visible subview.
    void ResetCurrent();
    // Selects the next selectable subview in insertion order (wrapping
    // from the front to the back); backwards goes the other way. On the
    // desktop this brings the backmost window to the front.
    void SelectNext(bool backwards);
    void MoveInFrontOf(TView* view, TView* target);

    void Draw() override;
    // When one of its subviews covers all of it.
    bool PaintsEveryCell() const override;
    TView* FocusedView() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    bool Valid(uint16_t command) override;
    uint16_t GetHelpCtx() override;
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;

    // Runs a view modally: until it ends with EndModal, every event goes to
    // it. A view without owner is inserted for the time it runs.
    uint16_t ExecView(TView* view);

  protected:
    // Paints one subview and its shadow.
    void DrawSubView(TView* view);

  private:
    int DeepestCover(TRect area, bool onScreen) const;
    void FocusView(TView* view, bool enable);
    void SelectView(TView* view, bool enable);
    std::vector<TView*> views_;
};

// Inserts a view that nobody owns yet; should the insert fail, the view is
// freed, not lost. Gives the view, which the group owns now.
template <class T>
T* InsertOwned(TGroup& group, std::unique_ptr<T> view) {
    group.Insert(view.get());
    return view.release();
}

template <class Action>
void TGroup::ForEach(Action&& action) {
    // The calls may insert and remove subviews: they go through a copy, on
    // the stack for the few that a group has on every key.
    constexpr size_t kOnStack = 16;
    TView* onStack[kOnStack];
    std::vector<TView*> onHeap;
    TView** copy = onStack;
    const size_t count = views_.size();
    if (count > kOnStack) {
        onHeap = views_;
        copy = onHeap.data();
    } else {
        std::copy(views_.begin(), views_.end(), onStack);
    }
    for (size_t i = 0; i < count; ++i)
        if (IndexOf(copy[i]) >= 0) action(copy[i]);
}
