// A keyboard, mouse or gamepad source for a two-dimensional direction: each Process() writes
// (GetAxis of the horizontal names, GetAxis of the vertical names) into the output record's
// Direction, without limiting its length (the post-processor does that).
#pragma once

#include <string>

#include "avatar/input/InputComponentController.h"

class MechanicalDirection2DController final : public InputComponentController {
public:
    std::string HorizontalNegativeName;
    std::string HorizontalPositiveName;
    bool HorizontalInvert = false;
    float HorizontalSensitivity = 1.0f;
    std::string VerticalNegativeName;
    std::string VerticalPositiveName;
    bool VerticalInvert = false;
    float VerticalSensitivity = 1.0f;

    void Process() override;

    static void Describe(eng::TypeInfo<MechanicalDirection2DController>& t);
};
