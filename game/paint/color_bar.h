// The colour bar: swatches that choose the main colour and, with it, the palette of
// sub-colours that the scatter tool throws. A finger pressed on the bar and slid
// along it selects each swatch it passes. The choice is kept between runs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/paint/color32_codec.h"

namespace engine {
class Registry;
}

namespace game {

// The sub-colour palette of one swatch.
struct SubColor {
  std::vector<engine::Color32> colors_;
};

class ColorBar final : public engine::Behaviour {
 public:
  static constexpr const char* kColorKey = "ColorBar_ColorID";

  // Swatch n is entry n, named two words apart by one space, the second being n.
  std::vector<engine::WeakRef<engine::GameObject>> coloItems_;
  std::vector<engine::Color32> colors_;
  std::vector<SubColor> subColors_;
  engine::WeakRef<engine::GameObject> currentItem_;  // marker on the selected swatch
  engine::Color32 currentColor_{255, 0, 0, 255};

  bool m_CanSelect = false;
  int m_CurrentID = 0;

  std::vector<engine::Color32> GetSelectSubColors() const;
  void StopSelect() { m_CanSelect = false; }
  void SelectColor(int id);

  // The swatch number in a swatch's name, or -1.
  static int SwatchNumber(const std::string& name);

  void Start() override;

 private:
  void OnSwatchPress(engine::GameObject* swatch, bool isDown);
  void OnSwatchDragOver(engine::GameObject* swatch);
};

void RegisterColorBar(engine::Registry& r);

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::SubColor> {
  static std::string Read(game::SubColor& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) return JsonTypeError("an object", j);
    auto it = j.find("_Colors");
    if (it == j.end()) return {};
    return FieldCodec<std::vector<Color32>>::Read(out.colors_, *it, ctx);
  }
  static nlohmann::json Write(const game::SubColor& v) {
    return nlohmann::json{{"_Colors", FieldCodec<std::vector<Color32>>::Write(v.colors_)}};
  }
  static void Copy(const game::SubColor& from, game::SubColor& to, const RemapContext&) { to = from; }
};

}  // namespace engine
