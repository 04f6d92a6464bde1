// A springboard: a plank on two columns of coil pieces that throws a car driving fast
// over it (or falling onto it) up into the air, at most once every 3 s.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class MS_Exp;

// One column of coil pieces, bottom pair last; laid out in pairs, so it needs an even
// number of pieces and at least two.
struct SpringColumn {
  std::vector<engine::WeakRef<engine::GameObject>> pieces;

  std::size_t size() const { return pieces.size(); }
  bool empty() const { return pieces.empty(); }
  // "" or what is wrong with a column of `count` pieces.
  static std::string Fault(std::size_t count);
};

class Springboard final : public engine::Behaviour {
 public:
  SpringColumn _LeftSprings, _RightSprings;
  engine::WeakRef<engine::GameObject> _EnterTri;
  engine::WeakRef<engine::GameObject> _Bottom;  // the foot of the springs
  engine::WeakRef<engine::GameObject> _Bridge;  // the plank, with a rigid body
  engine::WeakRef<engine::SpriteRenderer> _BridgeSprite;
  float _UpMass = 20000;
  engine::Vec2 _AddForce;  // the throw, an impulse
  bool _DownTri = false;   // also throw a car that falls onto the plank
  float m_LeftX = 0, m_RightX = 0;
  float m_Time = 0;  // game time of the last throw
  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;
  void FixedUpdate() override;

  void OnEnter(engine::GameObject* other);
  // Stretches the coils evenly between the plank and the foot.
  void LayOutSprings();

 private:
  void SetBridgeMass(float mass);
  bool m_Inert = false;  // the columns cannot be laid out
};

}  // namespace game

namespace engine {

// A column is read as a list of object paths; a list that cannot be laid out is a fault
// of the content, which the content check reports.
template <>
struct FieldCodec<game::SpringColumn> {
  using List = std::vector<WeakRef<GameObject>>;
  static std::string Read(game::SpringColumn& out, const nlohmann::json& j, ReadContext& ctx) {
    std::string error = FieldCodec<List>::Read(out.pieces, j, ctx);
    return error.empty() ? game::SpringColumn::Fault(out.size()) : error;
  }
  static nlohmann::json Write(const game::SpringColumn& v) { return FieldCodec<List>::Write(v.pieces); }
  static void Copy(const game::SpringColumn& from, game::SpringColumn& to, const RemapContext& remap) {
    FieldCodec<List>::Copy(from.pieces, to.pieces, remap);
  }
};

}  // namespace engine
