// The player's ship: keys, movement inside its box, drawing, the mouse, the
// death burst, respawn and invulnerability.
#pragma once

void ReadPlayerKeys();
void MovePlayer();
void UpdatePlayer();
void RunPlayerDeathBurst();
void DrawExplosions();
void MoveExplosions();
