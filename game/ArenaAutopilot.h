// The automatic player (--autopilot). It plays like a person with fingers on the screen: it only
// injects pointer events (press, drag, release) into the engine's input and never moves or chooses
// through game objects directly.
//
// Each frame it looks at the screen in this order: the selection screen's confirm button (pressed
// after a moment), the restart button (PLAY AGAIN) of the end-of-run or the victory window (pressed
// a few seconds after the window appears), the level-up window's cards (after a short look it presses the
// card it wants most: a new item while a slot is free, else a level of the lowest held item, taking turns
// among equals), and otherwise the joystick: one finger holds the knob and drags it toward where the bot
// wants to walk. The walking direction weighs the enemies around the player as a density (many enemies
// together push harder than one close straggler), pulls toward the nearest gem and back toward the arena's
// middle when far out, and keeps some of the last direction so the walk does not jitter. Now and then the
// finger lifts for a moment and presses again. Per frame it allocates nothing; scene lookups run only after
// a scene change or while no run is showing.
#pragma once

namespace eng {
class Engine;
}

namespace arena {

// One frame of play: injects this frame's touches into the engine's input. Call before the frame.
void PlayArena(eng::Engine& engine);

}  // namespace arena
