// The ordered list of components that receive one kind of repeated call (per frame, after update,
// physics step). Components are grouped by execution order, and kept in the order they joined
// within a group. Removal leaves a hole that is filled in later by Compact(), so the list can be
// changed while it is being walked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class DispatchList {
public:
    DispatchList(int slot, uint8_t hookBit) : slot_(slot), hookBit_(hookBit) {}

    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
    size_t size() const;

    // Calls call(component) for each runnable component; a component whose call reached the base
    // (empty) hook leaves the list.
    template <class F>
    void Run(F&& call) {
        ++running_;
        for (size_t b = 0; b < buckets_.size(); ++b) {
            std::vector<Component*>& items = buckets_[b]->items;
            const size_t n = items.size();
            for (size_t i = 0; i < n; ++i) {
                Component* c = items[i];
                if (c && c->runnable_) {
                    call(c);
                    if (!(c->hooks_ & hookBit_)) [[unlikely]]
                        Remove(c);
                }
            }
        }
        --running_;
    }

private:
    struct Bucket {
        int order;
        std::vector<Component*> items;
        size_t dead = 0;
    };
    Bucket& BucketFor(int order);

    std::vector<std::unique_ptr<Bucket>> buckets_;  // sorted by order
    int slot_;
    uint8_t hookBit_;
    int running_ = 0;
};

}  // namespace eng
