// The values a designer number may take where the game uses it. A number read from content
// outside its range is reported (content validation fails on it) and held at the nearer
// end, so a running game never multiplies, counts or steps with it.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/core/math.h"

namespace engine {

struct FieldRange {
  double min = 0;
  double max = 0;
};

// A number for a message: a whole-number field's exactly, any other to seven digits.
std::string RangeNumber(double v, bool whole = false);
// What is wrong with `value` and what it was held at.
std::string RangeFault(double value, const FieldRange& range, double held, bool whole);

// Holds a number (or each coordinate of a vector) inside the range; "" when it was inside.
template <typename V>
std::string HoldInRange(V& value, const FieldRange& range) {
  if constexpr (std::is_arithmetic_v<V>) {
    const double v = static_cast<double>(value);
    if (v >= range.min && v <= range.max) return {};
    const double held = std::clamp(v, range.min, range.max);
    value = static_cast<V>(held);
    return RangeFault(v, range, held, std::is_integral_v<V>);
  } else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>) {
    std::string fault;  // the first coordinate's; every one is held
    auto hold = [&](float& coordinate) {
      std::string f = HoldInRange(coordinate, range);
      if (fault.empty()) fault = std::move(f);
    };
    hold(value.x);
    hold(value.y);
    if constexpr (std::is_same_v<V, Vec3>) hold(value.z);
    return fault;
  } else {
    static_assert(sizeof(V) == 0, "a range holds numbers and vectors only");
  }
}

}  // namespace engine
