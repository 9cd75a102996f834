// A Fenwick tree over the line counts of a module's regions: the first line
// of a region is a prefix sum, and the region that holds a line is found by
// descending the tree, both in O(log n).
#pragma once

#include <cstddef>
#include <vector>

namespace tnwk::host {

class LineCountTree {
public:
    void Build(const std::vector<long>& counts) {
        tree_.assign(counts.size() + 1, 0);
        for (size_t i = 0; i < counts.size(); ++i) {
            tree_[i + 1] += counts[i];
            size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
            if (parent < tree_.size()) tree_[parent] += tree_[i + 1];
        }
        total_ = 0;
        for (long c : counts)
            total_ += c;
        top_ = 1;
        while (top_ * 2 < tree_.size())
            top_ *= 2;
    }

    size_t Size() const { return tree_.empty() ? 0 : tree_.size() - 1; }
    long Total() const { return total_; }

    void Add(size_t index, long delta) {
        total_ += delta;
        for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }

    // The sum of the first `count` elements.
    long PrefixSum(size_t count) const {
        long sum = 0;
        for (size_t i = count; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }

    // The element that holds the 0-based position `offset` (< Total()); sets
    // `within` to the position inside that element. Empty elements never hold one.
    size_t Find(long offset, long& within) const {
        size_t pos = 0;
        long rest = offset;
        for (size_t step = top_; step > 0; step /= 2) {
            size_t next = pos + step;
            if (next < tree_.size() && tree_[next] <= rest) {
                pos = next;
                rest -= tree_[next];
            }
        }
        within = rest;
        return pos; // 0-based index of the element
    }

private:
    std::vector<long> tree_; // 1-based
    long total_ = 0;
    size_t top_ = 1;
};

} // namespace tnwk::host
