// The lines of a tip in file order. Each item points at a line kept in the
// collection's arena as its length byte and its bytes; an empty line is a
// nullptr item and takes no storage.
#pragma once

#include <string_view>

#include "line_arena.h"
#include "textui/collection.h"

class TLineCollection : public TCollection {
  public:
    TLineCollection(int limit, int delta) : TCollection(limit, delta) {}
    ~TLineCollection() override { FreeAllOnDestruction(); }

    // Appends a copy of text (cut at 255 bytes) as the last line. Throws
    // as Insert does when the collection is full or memory runs out; the
    // lines already there stay as they were.
    void Append(std::string_view text) { Insert(text.empty() ? nullptr : arena_.Store(text)); }

    // The bytes of line i, empty for an empty line; they live as long as the
    // collection.
    std::string_view Line(int index) const { return TLineArena::TextOf(At(index)); }

  protected:
    // The lines go with the arena, all at once, when the collection does;
    // FreeAll only empties the table.
    void FreeItem(void*) override {}

  private:
    // Lines come in only through Append, so that every item is in the arena.
    using TCollection::AtInsert;
    using TCollection::Insert;

    TLineArena arena_;
};
