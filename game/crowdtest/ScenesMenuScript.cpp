/*
 * Gives content three parameterless methods to call by name, each loading one fixed scene.
 */
#include "game/crowdtest/ScenesMenuScript.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void ScenesMenuScript::Describe(eng::TypeInfo<ScenesMenuScript>& t) {
    // The strings are the names that content refers to, so they must keep matching it if a method
    // is renamed.
    t.Method("GoThreeRB", &ScenesMenuScript::GoThreeRB);
    t.Method("GoTwoRB", &ScenesMenuScript::GoTwoRB);
    t.Method("GoThreeNMA", &ScenesMenuScript::GoThreeNMA);
}

void ScenesMenuScript::GoThreeRB() {
    eng::Engine::Current().LoadScene(kThreeRB);
}
void ScenesMenuScript::GoTwoRB() {
    eng::Engine::Current().LoadScene(kTwoRB);
}
void ScenesMenuScript::GoThreeNMA() {
    eng::Engine::Current().LoadScene(kThreeNMA);
}
