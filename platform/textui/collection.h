// An ordered collection of items that grows by a fixed step, up to a hard
// capacity. The collection owns its items and releases each through
// FreeItem, which derived collections override for their item type.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

constexpr int MaxCollectionSize = 16380;

// Thrown when an insert would go beyond the collection's capacity.
class TCollectionOverflow : public std::length_error {
  public:
    TCollectionOverflow() : std::length_error("collection overflow") {}
};

class TCollection {
  public:
    TCollection(int limit, int delta);
    virtual ~TCollection();
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    int Limit() const { return limit_; }
    int Delta() const { return delta_; }
    void* At(int index) const;

    void Insert(void* item) { AtInsert(Count(), item); }
    void AtInsert(int index, void* item);
    // Removes the item without releasing it.
    void AtDelete(int index);
    // Releases every item and empties the collection.
    void FreeAll();

  protected:
    virtual void FreeItem(void* item) = 0;
    // Derived destructors call this, so that their own FreeItem runs.
    void FreeAllOnDestruction();

  private:
    void SetLimit(int limit);
    std::vector<void*> items_;
    int limit_;
    int delta_;
    bool freed_ = false;
};
