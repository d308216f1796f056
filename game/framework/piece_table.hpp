#pragma once
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>

#include "engine/display/display_object.hpp"

namespace game::lib_object {

// Typed records that a module keeps about display objects it does not make as a class of its own (an engine
// sprite, a plain image), found again from the object, as the one a touch or a contact names. A record lasts as
// long as its object: the table holds objects weakly and sweeps out the records of those that have gone, and a
// record never passes to an object made later at the same address. Objects must be held by shared_ptr, as every
// display object is.
template <typename Record>
class PieceTable {
public:
    // The object's record, made on first use.
    Record& of(const engine::DisplayObject& o) {
        sweep();
        return records_[o.weak_from_this()];
    }
    // Null when the object has no record.
    Record* find(const engine::DisplayObject& o) {
        auto it = records_.find(o.weak_from_this());
        return it == records_.end() ? nullptr : &it->second;
    }
    const Record* find(const engine::DisplayObject& o) const {
        auto it = records_.find(o.weak_from_this());
        return it == records_.end() ? nullptr : &it->second;
    }
    void erase(const engine::DisplayObject& o) { records_.erase(o.weak_from_this()); }
    size_t size() const { return records_.size(); }

private:
    using Key = std::weak_ptr<const engine::DisplayObject>;
    void sweep() {
        if (records_.size() < sweep_at_) return;
        std::erase_if(records_, [](const auto& entry) { return entry.first.expired(); });
        sweep_at_ = std::max<size_t>(kFirstSweep, 2 * records_.size());
    }
    static constexpr size_t kFirstSweep = 64;
    std::map<Key, Record, std::owner_less<Key>> records_;
    size_t sweep_at_ = kFirstSweep;
};

}  // namespace game::lib_object
