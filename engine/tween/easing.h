// Named easing curves for tweens, evaluated with tweeny's formulas.
// Names follow the usual in/out form: "linear", "outExpo", "inOutSine", "outBack", ...
// (case does not matter; an "ease" prefix is allowed: "easeOutQuad").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The library's default ease.
constexpr Ease kDefaultEase = Ease::OutExpo;

std::optional<Ease> FindEase(std::string_view name);
// As FindEase, but an unknown name logs a warning and gives the default ease.
Ease EaseByName(std::string_view name);
const char* EaseName(Ease ease);

// Eased progress for linear progress t in [0, 1]; exactly 0 at 0 and 1 at 1.
// Back and elastic curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
