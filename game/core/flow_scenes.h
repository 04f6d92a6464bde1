// The scenes the game's flow changes to, by the names of their files: the start-up
// splash, then the screens in the order a child meets them, and the scene shown between
// them. Every folder changes scenes through these names.
#pragma once

#include <array>

namespace game {

inline constexpr const char* kStartScene = "start";
inline constexpr const char* kLogoScene = "logo";
inline constexpr const char* kTitleScene = "title";
inline constexpr const char* kGarageScene = "newcar";
inline constexpr const char* kBodyChoiceScene = "selectcar";
inline constexpr const char* kWorkshopScene = "builder";
inline constexpr const char* kAdventureChoiceScene = "selectexp";
inline constexpr const char* kLoadingScene = "Loading";

inline constexpr std::array<const char*, 8> kFlowScenes = {kStartScene, kLogoScene, kTitleScene,
                                                           kGarageScene, kBodyChoiceScene, kWorkshopScene,
                                                           kAdventureChoiceScene, kLoadingScene};

}  // namespace game
