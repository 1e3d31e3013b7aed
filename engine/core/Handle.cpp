/*
 * Keeps the generation table that handles are checked against, and the recorder that retargets
 * handles after a copy. A target takes a slot when constructed and returns it when destroyed; the
 * return changes the slot's generation, so handles holding the old number stop matching. Slots are
 * reused, generations tell their owners apart.
 */
#include "engine/core/Handle.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace detail {
// Slot 0 is reserved: empty handles point there and never match a live target's generation.
static uint32_t g_initialGenerations[1] = {0xFFFFFFFFu};
uint32_t* g_slotGenerations = g_initialGenerations;
CloneRecorderBase* g_cloneRecorder = nullptr;
}  // namespace detail

namespace {
// The table is never freed: static handles may be read during program exit.
struct SlotTable {
    uint32_t* gens = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    std::vector<uint32_t>* freeSlots = new std::vector<uint32_t>();

    uint32_t Acquire() {
        if (!freeSlots->empty()) {
            uint32_t s = freeSlots->back();
            freeSlots->pop_back();
            return s;
        }
        if (size == capacity) Grow();
        uint32_t s = size++;
        gens[s] = 1;
        return s;
    }

    void Release(uint32_t s) {
        // Changing the number here, not in Acquire, makes old handles stale at once: a first owner
        // has generation 1, the next gets 2.
        ++gens[s];
        if (gens[s] == 0xFFFFFFFFu) gens[s] = 1;  // never collide with the reserved value
        freeSlots->push_back(s);
    }

    void Grow() {
        uint32_t newCap = capacity ? capacity * 2 : 1024;
        auto* n = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * newCap));
        // The first growth fills slot 0 with the reserved value, so the first slot handed out is
        // 1.
        if (size == 0) {
            n[0] = 0xFFFFFFFFu;
            size = 1;
        } else {
            std::memcpy(n, gens, sizeof(uint32_t) * size);
        }
        if (gens) std::free(gens);
        gens = n;
        capacity = newCap;
        // Handle checks read through this pointer, so it has to follow the table whenever it
        // moves.
        detail::g_slotGenerations = gens;
    }
};

SlotTable& Table() {
    static SlotTable* t = new SlotTable();
    return *t;
}
}  // namespace

HandleTarget::HandleTarget() : slot_(Table().Acquire()) {}
HandleTarget::HandleTarget(const HandleTarget&) : slot_(Table().Acquire()) {}
HandleTarget::~HandleTarget() {
    if (slot_ != 0) Table().Release(slot_);
}

uint32_t HandleTarget::handleGeneration() const {
    return detail::g_slotGenerations[slot_];
}

void HandleTarget::InvalidateHandles() {
    if (slot_ != 0) {
        Table().Release(slot_);
        // Zero tells the destructor that the slot is already returned; a second release would let
        // two targets share it.
        slot_ = 0;
    }
}

CloneRecorder::CloneRecorder() : previous_(detail::g_cloneRecorder) {
    detail::g_cloneRecorder = this;
}

CloneRecorder::~CloneRecorder() {
    if (active_) detail::g_cloneRecorder = previous_;
}

void CloneRecorder::Record(void* handle, detail::HandleFixFn fix) {
    handles_[handle] = fix;
}
void CloneRecorder::Forget(void* handle) {
    // A handle destroyed during the copy must be dropped, or Apply would write to its old address.
    handles_.erase(handle);
}

size_t CloneRecorder::Apply(const std::unordered_map<const HandleTarget*, HandleTarget*>& map) {
    // Detaching first keeps handles_ from changing while the loop walks it.
    detail::g_cloneRecorder = previous_;
    active_ = false;
    size_t n = 0;
    for (auto& [handle, fix] : handles_)
        if (fix(handle, map)) ++n;
    handles_.clear();
    return n;
}

}  // namespace eng
