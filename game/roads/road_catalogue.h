// The pieces of the level kit that a child can put on a road: each is an object template
// Prefabs/Road/<Name> whose root KitPiece says how many places it takes, with a tray picture
// Textures/road/<name_in_snake_case>.
#pragma once

#include <string>

namespace game {

inline constexpr const char* kRoadPiecePrefix = "Prefabs/Road/";

// How many places the piece takes (1 or 2); 0 when the content has no such piece.
int RoadPiecePlaces(const std::string& piece);
bool RoadPieceExists(const std::string& piece);
// "TippingPlank" -> "Textures/road/tipping_plank".
std::string RoadTrayPicture(const std::string& piece);

}  // namespace game
