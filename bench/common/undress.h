// The three ways the adventure benchmarks drive a scene, to put a figure on what its reactive
// scenery costs: as built, with the scenery's behaviours switched off, and without the scenery.
#pragma once

#include <set>
#include <string>

#include "engine/core/engine.h"

namespace bench {

enum Dress { Dressed = 0, Inert = 1, Bare = 2 };
inline const char* const kDressNames[] = {"dressed", "scenery inert", "bare"};

// The scenery behaviours with per-step work. Boxes keep theirs (it has no per-step work, only
// its knock), or they would stop the car for good and it would not drive the same road.
inline const std::set<std::string> kSceneryBehaviours = {
    "Mushroom", "Dandelion", "Bubble", "Coin", "Firework", "Windmill", "Updraft",
    "Curtain",  "Fish",      "ChildFish", "DriftingCloud", "Tether", "BallTether"};

// Under the scene's scenery roots ("Props" and "Clouds"): nothing for Dressed, the behaviours
// named in `inert` switched off for Inert, the roots destroyed for Bare.
void Undress(engine::Engine& engine, Dress dress, const std::set<std::string>& inert = kSceneryBehaviours);

}  // namespace bench
