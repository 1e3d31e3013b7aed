// Copies values between components every frame without code: each of `Links` reads a member or an
// animation parameter somewhere in the scene and writes it, converted, into another (a label's text
// from a speed, an animation parameter from a health value...).
//
// Paths start at the linker's own object or at a custom entry point: the object of the component held
// by the member named `CustomEntryParameter` (a field, else a property) of `CustomEntryComponent`,
// read once on the first frame. The links are resolved on the first frame and again whenever the
// linker's object changes parent (with the entry point found at the start); between resolutions they
// keep their references. Every frame updates the links in array order.
#pragma once

#include <string>
#include <vector>

#include "avatar/objects/ParameterLink.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class ParameterLinkerController final : public eng::Component {
public:
    eng::Handle<eng::Component> CustomEntryComponent;
    std::string CustomEntryParameter;
    eng::Handle<eng::SceneObject> customEntryPoint;
    std::vector<ParameterLink> Links;

    // Resolves every link again from the linker's object and the custom entry point.
    void InitLinks();

    static void Describe(eng::TypeInfo<ParameterLinkerController>& t);

protected:
    void OnFirstFrame() override;
    void OnParentChanged() override;
    void OnUpdate() override;

private:
    void ResolveCustomEntryPoint();
    bool initialised_ = false;
};
