// Internal to engine/physics: the touching pairs of the previous step, kept from step to step so
// that contact enter/stay/exit come from one lookup per touching pair. A flat open-addressing
// index over a dense entry list; nothing is allocated once the table has grown to the crowd's size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace eng {

struct ContactPair {
    uint64_t key = 0;       // lower collider serial in the high half
    Handle<Collider> a, b;  // a has the lower serial
    uint32_t serialA = 0, serialB = 0;
    uint64_t lastStep = 0;
    bool trigger = false;
};

class ContactPairTable {
public:
    // The entry for `key`, created (with `created` set) when missing.
    ContactPair& FindOrAdd(uint64_t key, bool& created) {
        if ((pairs_.size() + 1) * 2 > slots_.size()) Grow();
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            uint32_t s = slots_[i];
            if (s == kEmpty) {
                slots_[i] = static_cast<uint32_t>(pairs_.size());
                pairs_.emplace_back();
                pairs_.back().key = key;
                created = true;
                return pairs_.back();
            }
            if (pairs_[s].key == key) {
                created = false;
                return pairs_[s];
            }
        }
    }

    // Removes entry `index` (the last entry moves into its place).
    void RemoveAt(size_t index) {
        EraseSlot(pairs_[index].key);
        size_t last = pairs_.size() - 1;
        if (index != last) {
            SlotOf(pairs_[last].key) = static_cast<uint32_t>(index);
            pairs_[index] = pairs_[last];
        }
        pairs_.pop_back();
    }

    void Clear() {
        pairs_.clear();
        std::fill(slots_.begin(), slots_.end(), kEmpty);
    }

    size_t size() const { return pairs_.size(); }
    ContactPair& operator[](size_t i) { return pairs_[i]; }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static size_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }
    uint32_t& SlotOf(uint64_t key) {
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask)
            if (slots_[i] != kEmpty && pairs_[slots_[i]].key == key) return slots_[i];
    }
    // Linear-probing delete: shifts later entries of the probe run back into the hole.
    void EraseSlot(uint64_t key) {
        size_t mask = slots_.size() - 1;
        size_t hole = static_cast<size_t>(&SlotOf(key) - slots_.data());
        slots_[hole] = kEmpty;
        for (size_t i = (hole + 1) & mask; slots_[i] != kEmpty; i = (i + 1) & mask) {
            size_t home = Hash(pairs_[slots_[i]].key) & mask;
            // Move the entry if its home lies cyclically outside (hole, i].
            bool between = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!between) {
                slots_[hole] = slots_[i];
                slots_[i] = kEmpty;
                hole = i;
            }
        }
    }
    void Grow() {
        size_t n = slots_.empty() ? 64 : slots_.size() * 2;
        slots_.assign(n, kEmpty);
        for (size_t p = 0; p < pairs_.size(); ++p) {
            for (size_t i = Hash(pairs_[p].key) & (n - 1);; i = (i + 1) & (n - 1)) {
                if (slots_[i] == kEmpty) {
                    slots_[i] = static_cast<uint32_t>(p);
                    break;
                }
            }
        }
    }

    std::vector<ContactPair> pairs_;
    std::vector<uint32_t> slots_;
};

}  // namespace eng
