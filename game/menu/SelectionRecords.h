// The selection screen's line with what the player keeps between runs: the stored coins and the best
// run (time and level), read from the preference store on the screen's first frame. It writes them
// into a label it makes at the top left of its object's rectangle (the canvas). The store is only
// read: a missing or damaged record shows 0.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class SelectionRecords final : public eng::Component {
public:
    eng::Text* label() const { return label_.get(); }

    static void Describe(eng::TypeInfo<SelectionRecords>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Handle<eng::Text> label_;
};
