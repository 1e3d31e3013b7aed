// A keyboard, mouse or gamepad source for one button: each Process() sets the output record's
// pressed state to GetButton of its name (see InputComponentController), so the record's press and
// release events fire on changes. An axis name presses above Threshold (below -Threshold inverted).
#pragma once

#include <string>

#include "avatar/input/InputComponentController.h"

class MechanicalButtonController final : public InputComponentController {
public:
    std::string Name;
    float Threshold = 0.5f;
    bool Invert = false;

    void Process() override;

    static void Describe(eng::TypeInfo<MechanicalButtonController>& t);
};
