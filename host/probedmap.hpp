#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Host {

/// A hash table in one array, probed linearly from the key's hash: finding a key reads one slot or a few neighbouring
/// ones, and an entry costs no allocation of its own. `Hash` and `Equal` may take views of the key. Inserting or
/// erasing moves other entries.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class ProbedMap {
public:
    using Entry = std::pair<Key, Value>;

    /// Null when the key is not there. The entry's key must stay as it is.
    template <class Probe>
    const Entry* find(const Probe& key) const {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[slotOf(key)];
        return slot ? &*slot : nullptr;
    }
    template <class Probe>
    Entry* find(const Probe& key) {
        return const_cast<Entry*>(std::as_const(*this).find(key));
    }

    /// False, and nothing changes, when the key is there already.
    bool insert(Key key, Value value) {
        if (4 * (count_ + 1) > 3 * slots_.size())
            grow();
        Slot& slot = slots_[slotOf(key)];
        if (slot)
            return false;
        slot.emplace(std::move(key), std::move(value));
        ++count_;
        return true;
    }

    /// False when the key is not there.
    template <class Probe>
    bool erase(const Probe& key) {
        if (slots_.empty() || !slots_[slotOf(key)])
            return false;
        // Backward-shift deletion: a later entry of the same run moves into the gap if its probe passes the gap.
        std::size_t gap = slotOf(key);
        for (std::size_t next = (gap + 1) & mask(); slots_[next]; next = (next + 1) & mask()) {
            if (((next - home(slots_[next]->first)) & mask()) >= ((next - gap) & mask())) {
                slots_[gap] = std::move(slots_[next]);
                gap = next;
            }
        }
        slots_[gap].reset();
        --count_;
        return true;
    }

    /// `visit(key, value)` for every entry, in no particular order.
    template <class Visit>
    void forEach(Visit visit) {
        for (Slot& slot : slots_)
            if (slot)
                visit(std::as_const(slot->first), slot->second);
    }
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Slot& slot : slots_)
            if (slot)
                visit(slot->first, slot->second);
    }

private:
    using Slot = std::optional<Entry>;

    /// Fibonacci hashing, which also spreads a hash that is the key itself.
    template <class Probe>
    std::size_t home(const Probe& key) const {
        return (static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15u) >> shift_;
    }
    std::size_t mask() const { return slots_.size() - 1; }

    /// Where the key is, or the free slot where it would go.
    template <class Probe>
    std::size_t slotOf(const Probe& key) const {
        std::size_t index = home(key);
        while (slots_[index] && !Equal()(slots_[index]->first, key))
            index = (index + 1) & mask();
        return index;
    }

    void grow() {
        std::vector<Slot> slots(std::max<std::size_t>(2 * slots_.size(), 16));
        std::swap(slots, slots_);
        shift_ = 64 - std::countr_zero(slots_.size());
        for (Slot& slot : slots)
            if (slot)
                slots_[slotOf(slot->first)] = std::move(slot);
    }

    std::vector<Slot> slots_; ///< A power of two of them, at most three quarters full.
    std::size_t count_ = 0;
    int shift_ = 64;
};

} // namespace Host
