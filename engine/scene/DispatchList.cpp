/*
 * Keeps component pointers in buckets sorted by execution order, each component storing its own
 * index so that removal needs no search within a bucket. Add appends at the end, Remove leaves a
 * null hole and counts it as dead. Compact later closes the holes and rewrites the stored indices.
 */
#include "engine/scene/DispatchList.h"

#include <algorithm>

namespace eng {

DispatchList::Bucket& DispatchList::BucketFor(int order) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                               [](const std::unique_ptr<Bucket>& b, int o) { return b->order < o; });
    if (it != buckets_.end() && (*it)->order == order) return **it;
    auto b = std::make_unique<Bucket>();
    b->order = order;
    // Buckets sit behind unique_ptr, so references to them survive this insert.
    return **buckets_.insert(it, std::move(b));
}

void DispatchList::Add(Component* c) {
    // UINT32_MAX means "not in this list", so a second Add does nothing.
    if (c->dispatchIndex_[slot_] != UINT32_MAX || !(c->hooks_ & hookBit_)) return;
    Bucket& b = BucketFor(c->executionOrder_);
    c->dispatchIndex_[slot_] = static_cast<uint32_t>(b.items.size());
    b.items.push_back(c);
}

void DispatchList::Remove(Component* c) {
    uint32_t index = c->dispatchIndex_[slot_];
    if (index == UINT32_MAX) return;
    Bucket& b = BucketFor(c->executionOrder_);
    if (index < b.items.size() && b.items[index] == c) {
        b.items[index] = nullptr;
        ++b.dead;
    }
    c->dispatchIndex_[slot_] = UINT32_MAX;
}

void DispatchList::Compact() {
    // Shifting items under Run would make its index skip components.
    if (running_) return;
    for (auto& bp : buckets_) {
        Bucket& b = *bp;
        if (b.dead == 0) continue;
        size_t w = 0;
        for (size_t r = 0; r < b.items.size(); ++r) {
            if (Component* c = b.items[r]) {
                c->dispatchIndex_[slot_] = static_cast<uint32_t>(w);
                b.items[w++] = c;
            }
        }
        b.items.resize(w);
        b.dead = 0;
    }
}

size_t DispatchList::size() const {
    size_t n = 0;
    for (const auto& b : buckets_) n += b->items.size() - b->dead;
    return n;
}

}  // namespace eng
