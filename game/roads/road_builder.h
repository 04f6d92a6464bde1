// The road builder "myroad": a long road seen from the side with a row of empty places, a
// tray of the kit's pieces and a big green flag. A piece dropped on a place snaps there with
// a sound and a bounce (a piece two places long takes the place after it too); a placed piece
// dragged off the road goes back to the tray. The flag drives the road in "roaddrive". The
// road is kept on leaving, on the system's pause and on quit. Hints: while the road is empty a
// hand drags the tray's first piece onto the road; once it holds one, the hand taps the flag.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/image/image.h"
#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {


class RoadBuilder final : public MgrScene {
 public:
  // Designer fields.
  std::vector<engine::WeakRef<engine::GameObject>> places_;  // along the road, in order
  engine::WeakRef<engine::GameObject> flag_;                 // drives the road
  engine::WeakRef<engine::GameObject> road_;                 // scrolls; holds the places
  engine::WeakRef<engine::GameObject> tray_;                 // its children are the tray's pieces
  float placeWidth_ = 3.2f;                                  // world units of one place here

  // Run-time state.
  std::vector<engine::WeakRef<engine::GameObject>> m_Shown;  // the picture on each place, if any
  bool m_Leaving = false;
  int m_Saves = 0;

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The place under a world point, or -1.
  int PlaceAt(engine::Vec3 world) const;
  // Puts `piece` on `place` (a long piece at the end moves one place back). False when the
  // content has no such piece or the place does not exist.
  bool Put(int place, const std::string& piece);
  // Empties the place and the piece that covers it.
  void Take(int place);
  // A piece let go at `world`: from the tray (`from` -1) or from a place.
  void Dropped(const std::string& piece, int from, engine::Vec3 world);
  // Moves the road sideways by a finger's move, kept within its ends.
  void Scroll(float dx);
  // Keeps the road and drives it.
  void Drive();
  void SaveRoad();

  // The road's small picture: a strip of sky and ground with a tile for each piece.
  engine::Image RoadPicture() const;

 private:
  void Show();
  void AddHints();
  void OnBeforeLoad();
  int m_BeforeLoadToken = 0;
  bool m_Subscribed = false;
};

void RegisterRoadBuilder(engine::Registry& r);

}  // namespace game
