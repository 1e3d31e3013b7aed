/*
 * Feeds hand-built SDL events to SdlInput::Handle and reads the outcome back through eng::Input.
 * Both tests keep the same order: hand over the events, call NewFrame, then query. State carries
 * over between frames within a test, so the later checks depend on keys and axes set earlier.
 */
#include "runtime/SdlInput.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Vibrator.h"

namespace rt {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// A which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL derived from a
// touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

TEST(SdlInput, TranslatesKeysButtonsFingersAndControllerAxes) {
    // Finger positions arrive as fractions of the window, so the expected pixels below rest on
    // this size: x is 0.25 * 800 = 200, and y is (1 - 0.75) * 600 = 150 after the flip.
    eng::Screen::SetSize(800, 600);
    eng::Input input;
    SdlInput sdl;
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_a), input, nullptr);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_UP), input, nullptr);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_F3), input, nullptr);
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 0), input, nullptr);
    // Mouse events SDL made up from a touch are dropped: the engine simulates those itself.
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), input, nullptr);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    sdl.Handle(finger, input, nullptr);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;  // stick pushed away from the player: SDL says negative
    sdl.Handle(axis, input, nullptr);
    input.NewFrame(0.016f);

    EXPECT_TRUE(input.GetKey(eng::KeyCode::A));
    EXPECT_TRUE(input.GetKey("UpArrow"));
    EXPECT_TRUE(input.GetKeyDown("F3"));
    EXPECT_TRUE(input.deviceMouseButton(1));
    EXPECT_FALSE(input.deviceMouseButton(0));
    // The right click at y 0 gives 600 - 0 - 0.5 = 599.5, the centre of the top row. Had the
    // touch-made click at y 5 been taken, this would read 594.5.
    EXPECT_FLOAT_EQ(input.deviceMousePosition().y, 600 - 0.5f);  // y flipped to point up
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 200);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 150);
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(eng::GamepadAxis::LeftY), 1);

    // A is still held from the first frame, so only a repeat wrongly counted as a press could make
    // GetKeyDown true here.
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_a, 1), input, nullptr);  // auto-repeat is not a new press
    sdl.Handle(Key(SDL_KEYUP, SDLK_UP), input, nullptr);
    input.NewFrame(0.016f);
    EXPECT_FALSE(input.GetKeyDown(eng::KeyCode::A));
    EXPECT_TRUE(input.GetKeyUp("UpArrow"));
}

TEST(SdlInput, UnpluggingAPadLetsGoOfItsButtonsAndAxesAndLeavesNoRumble) {
    eng::Input input;
    SdlInput sdl;
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    sdl.Handle(b, input, nullptr);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    sdl.Handle(axis, input, nullptr);
    input.NewFrame(0.016f);
    // Asserted first, since the release checks below would prove nothing if the button and trigger
    // had never registered.
    ASSERT_TRUE(input.GetKey("JoystickButton0"));
    ASSERT_FLOAT_EQ(input.GetGamepadAxis(eng::GamepadAxis::RightTrigger), 1);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;  // no pad of that id is open here: the state is let go anyway
    sdl.Handle(removed, input, nullptr);
    input.NewFrame(0.016f);
    EXPECT_FALSE(input.GetKey(eng::KeyCode::GamepadA));
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(eng::GamepadAxis::RightTrigger), 0);
    EXPECT_EQ(sdl.controllerCount(), 0u);
    EXPECT_FALSE(eng::Vibrator::HasVibrator());  // no pad that can rumble
}

}  // namespace
}  // namespace rt
