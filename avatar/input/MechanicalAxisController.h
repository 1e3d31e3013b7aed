// A keyboard, mouse or gamepad source for one axis: each Process() writes GetAxis of its two names
// (see InputComponentController) into the output record's Axis.
#pragma once

#include <string>

#include "avatar/input/InputComponentController.h"

class MechanicalAxisController final : public InputComponentController {
public:
    std::string NegativeName;
    std::string PositiveName;
    bool Invert = false;
    float Sensitivity = 1.0f;

    void Process() override;

    static void Describe(eng::TypeInfo<MechanicalAxisController>& t);
};
