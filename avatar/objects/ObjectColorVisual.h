// Tints the renderer on its object every frame from its designer colours (animated by the parameter
// linker or an animation): a line renderer's start and end colours become AlbedoColor; any other
// renderer's own copy of the material at MaterialSlot gets AlbedoColor as its main colour and
// EmissionColor x EmissionPower (all four channels) as "_EmissionColor". The renderer is taken on the
// first frame; without one, or with MaterialSlot outside its materials, nothing is tinted.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

class ObjectColorVisual final : public eng::Component {
public:
    int MaterialSlot = 0;
    eng::Color AlbedoColor = eng::Color::white();
    eng::Color EmissionColor = eng::Color::white();
    float EmissionPower = 0;
    eng::Handle<eng::Renderer> renderer;
    eng::Handle<eng::LineRenderer> lineRenderer;

    static void Describe(eng::TypeInfo<ObjectColorVisual>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
