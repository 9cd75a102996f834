// The Basic run time's list: an ordered sequence of values, 1-based.
#pragma once

#include "shell/runtime/Variant.h"

#include <vector>

namespace tnwk {

class Collection {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    void Add(Variant v) { items_.push_back(std::move(v)); }
    // Raises error 9 (Subscript out of range) outside 1..Count.
    const Variant& Item(long index) const;
    void Remove(long index);

    // Iteration in order, for C++ callers.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Variant> items_;
};

} // namespace tnwk
