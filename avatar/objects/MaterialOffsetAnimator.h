// A flip-book: steps the "_MainTex" offset of the renderer's material through a strip of Frames
// frames along Axis, one frame every Framerate seconds of real time (it runs on while the game is
// paused). The offset of frame i is i / Frames along the axis. Disabling stops it where it is and
// enabling resumes from that frame. Frames below 1 count as 1.
#pragma once

#include "engine/render/Renderer.h"

enum class OffsetAxis { X = 0, Y = 1 };

class MaterialOffsetAnimator final : public eng::Component {
public:
    int Frames = 5;
    float Framerate = 0.1f;
    OffsetAxis Axis = OffsetAxis::Y;
    eng::Handle<eng::Renderer> renderer;
    int currentFrame = 0;

    static void Describe(eng::TypeInfo<MaterialOffsetAnimator>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Sequence FlipBook();
    void ShowFrame();
    eng::SequenceHandle flipBook_;
};
