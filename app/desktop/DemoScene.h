#pragma once
// A small scene of our own for the window to show when the game registers
// no scenes: hills with water, a drivable truck with its tank, a checkpoint
// ring, a translucent zone, spinning coins, a route line, the mini-map and
// a canvas with a title and a reset button.

class World;

void BuildDemoScene(World& world);
