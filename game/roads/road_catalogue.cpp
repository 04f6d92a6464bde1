/*
 * Answers from the content itself which road pieces exist and how many places each takes, by
 * loading the template and reading the KitPiece on its root. Tray picture paths come from the name
 * alone, with no check that the picture exists.
 */
#include "game/roads/road_catalogue.h"

#include <cctype>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "game/drive/kit_piece.h"

namespace game {

int RoadPiecePlaces(const std::string& piece) {
  // A name is a plain template name: nothing that could reach outside the road's folder.
  if (piece.empty() || piece.find_first_of("/\\.") != std::string::npos) return 0;
  std::string error;
  auto prefab = std::dynamic_pointer_cast<engine::Prefab>(
      engine::Resources::Load(typeid(engine::Prefab), kRoadPiecePrefix + piece, error));
  const KitPiece* kit = prefab && prefab->root ? prefab->root->GetComponent<KitPiece>() : nullptr;
  // A length other than 1 or 2 counts as no piece, so RoadPieceExists turns it away too.
  return kit && (kit->places_ == 1 || kit->places_ == 2) ? kit->places_ : 0;
}

bool RoadPieceExists(const std::string& piece) { return RoadPiecePlaces(piece) > 0; }

std::string RoadTrayPicture(const std::string& piece) {
  std::string snake;
  for (size_t i = 0; i < piece.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if (std::isupper(c) && i > 0) snake += '_';
    snake += static_cast<char>(std::tolower(c));
  }
  return "Textures/road/" + snake;
}

}  // namespace game
