#include "game/run/EventsManager.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

void EventsManager::OnCreate() {
    if (Instance) {
        eng::Engine::Current().Destroy(object());
        return;
    }
    Instance = this;
}

void EventsManager::Add_SLOT(EventSignal signal, const Slot& slot) {
    auto it = slots.find(signal);
    if (it != slots.end() && std::find(it->second.begin(), it->second.end(), slot) != it->second.end())
        return;
    slots[signal].push_back(slot);
}

void EventsManager::Send_SIGNAL(EventSignal signal) {
    auto it = slots.find(signal);
    if (it == slots.end()) return;
    // The map's lists stay where they are while callbacks add to other signals; this list is
    // re-read by index on every step, as the hub's contract says.
    std::vector<Slot>& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        const Slot slot = list[i];  // a copy: the callback may change the list under us
        if (!slot.empty()) slot();
    }
}

void EventsManager::Remove_SLOT(EventSignal signal, const Slot& slot) {
    auto it = slots.find(signal);
    if (it == slots.end()) return;
    auto pos = std::find(it->second.begin(), it->second.end(), slot);
    if (pos != it->second.end()) it->second.erase(pos);
}

size_t EventsManager::slotCount(EventSignal signal) const {
    auto it = slots.find(signal);
    return it == slots.end() ? 0 : it->second.size();
}
