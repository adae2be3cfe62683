// The lines of a tip: dynamic strings in file order, nullptr for an empty
// line.
#pragma once

#include "textui/collection.h"
#include "textui/dyn_string.h"

class TLineCollection : public TCollection {
  public:
    TLineCollection(int limit, int delta) : TCollection(limit, delta) {}
    ~TLineCollection() override { FreeAllOnDestruction(); }

    // Line i, nullptr for an empty line.
    const std::string* Line(int index) const { return static_cast<const std::string*>(At(index)); }

  protected:
    void FreeItem(void* item) override { DisposeStr(static_cast<PString>(item)); }
};
