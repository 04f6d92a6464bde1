/*
 * Registers the road piece and its place count, 1 or 2.
 */
#include "game/drive/kit_piece.h"

#include "engine/core/registry.h"

namespace game {

void RegisterKitPiece(engine::Registry& r) {
  r.Register<KitPiece>("KitPiece").Field("_Places", &KitPiece::places_, {1, 2});
}

}  // namespace game
