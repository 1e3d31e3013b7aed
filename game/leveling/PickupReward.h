// What collecting a pickup gives the run: experience to the HUD, coins to the player record, and a
// refreshed coin label. Every part may be missing from the scene (no HUD, no info panel, no run
// manager or no record); that part is then skipped. It decides nothing about when a pickup counts.
#pragma once

void GrantPickupReward(float exp, int coins);
