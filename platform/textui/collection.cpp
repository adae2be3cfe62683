/*
 * Keeps untyped item pointers in order under a logical limit separate from the vector's own
 * storage: AtInsert raises the limit when it is reached, AtDelete lets go of an item, and FreeAll
 * passes the items to FreeItem.
 */
#include "collection.h"

#include <algorithm>

TCollection::TCollection(int limit, int delta) : limit_(0), delta_(delta) {
    SetLimit(limit);
}

TCollection::~TCollection() = default;

void TCollection::SetLimit(int limit) {
    // The logical capacity grows by Delta; the table itself grows
    // geometrically so that long collections fill in linear time.
    limit_ = std::clamp(limit, Count(), MaxCollectionSize);
}

void* TCollection::At(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("collection index");
    return items_[static_cast<size_t>(index)];
}

void TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > Count()) throw std::out_of_range("collection index");
    // With limit 10 and step 5, the eleventh insert raises the limit to 15; a step of 0 makes the
    // limit final.
    if (Count() == limit_) {
        if (delta_ == 0 || limit_ >= MaxCollectionSize) throw TCollectionOverflow();
        SetLimit(limit_ + delta_);
    }
    items_.insert(items_.begin() + index, item);
}

void TCollection::AtDelete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("collection index");
    items_.erase(items_.begin() + index);
}

void TCollection::FreeAll() {
    for (void* item : items_) FreeItem(item);
    items_.clear();
}

void TCollection::FreeAllOnDestruction() {
    // The flag makes repeated calls harmless when several destructors of a derived chain call
    // this.
    if (freed_) return;
    freed_ = true;
    FreeAll();
}
