// 8-bit colours as designer fields: read and written like float colours ([r, g, b, a]
// from 0 to 1, or "#RRGGBB" / "#RRGGBBAA"), held as bytes.
#pragma once

#include "engine/core/field_codec.h"
#include "engine/render/geometry.h"

namespace engine {

template <>
struct FieldCodec<Color32> {
  static std::string Read(Color32& out, const nlohmann::json& j, ReadContext& ctx) {
    Color c;
    std::string error = FieldCodec<Color>::Read(c, j, ctx);
    if (error.empty()) out = ToColor32(c);
    return error;
  }
  static nlohmann::json Write(const Color32& c) { return FieldCodec<Color>::Write(ToColor(c)); }
  static void Copy(const Color32& from, Color32& to, const RemapContext&) { to = from; }
};

}  // namespace engine
