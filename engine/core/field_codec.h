// How each kind of designer field is read from content, written for dumps and
// copied into an instantiated template. One FieldCodec per value type.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// Something loaded by name and shared: a template, a sprite, a clip, an animation.
// Reference-counted through std::shared_ptr; the resource cache frees unused ones.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // the name it was loaded by ("Prefabs/Wheel0")
};

// Resolves references while a file is being read.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // An object of the file being read, by path from its root ("" or "." is the root).
  virtual GameObject* FindObject(const std::string& path) = 0;
  // An asset of the given kind by name; null (and a reason in `error`) when missing.
  virtual std::shared_ptr<Asset> LoadAsset(std::type_index kind, const std::string& name,
                                           std::string& error) = 0;
};

// Maps references into a copied tree onto the copy.
class RemapContext {
 public:
  virtual ~RemapContext() = default;
  virtual Object* Map(Object* original) const = 0;
};

std::string ReadEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names, int& out);
nlohmann::json WriteEnum(int value, const std::vector<std::pair<std::string, int>>& names);
std::string JsonTypeError(const char* expected, const nlohmann::json& j);
std::string OutOfRange(const nlohmann::json& j);
// Out of line: GCC 12 misreports string joins inlined into the asset codec at -O2.
std::string WrongAssetKind(const std::string& name);

template <typename T, typename = void>
struct FieldCodec;  // no codec: the field type cannot be registered

// Plain numbers, flags and texts.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(T& out, const nlohmann::json& j, ReadContext&) {
    if (!j.is_number()) return JsonTypeError("a number", j);
    if constexpr (std::is_integral_v<T>) {
      // Checked in the widest type first: a narrowing conversion of a number out of range
      // would give a wrapped or undefined value.
      if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) return OutOfRange(j);
      } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if ((std::is_signed_v<T> && v < static_cast<int64_t>(std::numeric_limits<T>::min())) ||
            (!std::is_signed_v<T> && v < 0) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
          return OutOfRange(j);
      } else {
        const double d = j.get<double>();
        if (d != std::floor(d)) return "expected a whole number, found " + j.dump();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
          return OutOfRange(j);
      }
      out = j.get<T>();
    } else if constexpr (std::is_same_v<T, float>) {
      if (!JsonToFloat(j, out)) return OutOfRange(j);
    } else {
      const double d = j.get<double>();
      if (!std::isfinite(d)) return OutOfRange(j);
      out = static_cast<T>(d);
    }
    return {};
  }
  static nlohmann::json Write(const T& v) { return v; }
  static void Copy(const T& from, T& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<bool> {
  static std::string Read(bool& out, const nlohmann::json& j, ReadContext&) {
    if (!j.is_boolean()) return JsonTypeError("true or false", j);
    out = j.get<bool>();
    return {};
  }
  static nlohmann::json Write(const bool& v) { return v; }
  static void Copy(const bool& from, bool& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(std::string& out, const nlohmann::json& j, ReadContext&) {
    if (!j.is_string()) return JsonTypeError("a text", j);
    out = j.get<std::string>();
    return {};
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Copy(const std::string& from, std::string& to, const RemapContext&) { to = from; }
};

// Vectors and colours as arrays: [x, y], [x, y, z], [r, g, b] or [r, g, b, a] (0..1).
std::string ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount);

template <>
struct FieldCodec<Vec2> {
  static std::string Read(Vec2& out, const nlohmann::json& j, ReadContext&) { return ReadFloats(j, &out.x, 2, 2); }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
  static void Copy(const Vec2& from, Vec2& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Read(Vec3& out, const nlohmann::json& j, ReadContext&) {
    out.z = 0;
    return ReadFloats(j, &out.x, 2, 3);
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
  static void Copy(const Vec3& from, Vec3& to, const RemapContext&) { to = from; }
};

// Colours also read as "#RRGGBB" or "#RRGGBBAA".
std::string ReadColor(const nlohmann::json& j, Color& out);

template <>
struct FieldCodec<Color> {
  static std::string Read(Color& out, const nlohmann::json& j, ReadContext&) { return ReadColor(j, out); }
  static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static void Copy(const Color& from, Color& to, const RemapContext&) { to = from; }
};

// A scene object of the same file, by path from the file's root; null or "" is none.
std::string ReadObjectPath(const nlohmann::json& j, ReadContext& ctx, GameObject*& out);
nlohmann::json WriteObjectPath(const GameObject* o);

template <>
struct FieldCodec<WeakRef<GameObject>> {
  static std::string Read(WeakRef<GameObject>& out, const nlohmann::json& j, ReadContext& ctx) {
    GameObject* o = nullptr;
    std::string error = ReadObjectPath(j, ctx, o);
    out = o;
    return error;
  }
  static nlohmann::json Write(const WeakRef<GameObject>& v) { return WriteObjectPath(v.Get()); }
  static void Copy(const WeakRef<GameObject>& from, WeakRef<GameObject>& to, const RemapContext& remap) {
    to = static_cast<GameObject*>(remap.Map(from.Get()));
  }
};

// A layer mask from its number or from a list of layer names.
std::string ReadLayerMask(const nlohmann::json& j, int& out);

// A path that may end in "#N": the N-th (from 0) component of a kind on the object,
// for objects that carry several (two wheel joints on one car body). A path that
// names an object as written is never split.
std::string ReadComponentPath(const nlohmann::json& j, ReadContext& ctx, GameObject*& out, size_t& index);

// A component of an object of the same file: the object's path; the first
// component of the field's type on it is taken, or the N-th with "path#N".
template <typename C>
struct FieldCodec<WeakRef<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string Read(WeakRef<C>& out, const nlohmann::json& j, ReadContext& ctx) {
    GameObject* o = nullptr;
    size_t index = 0;
    std::string error = ReadComponentPath(j, ctx, o, index);
    if (!error.empty()) return error;
    out = nullptr;
    if (!o) return {};
    std::vector<C*> all = o->GetComponents<C>();
    if (all.empty()) return "the object \"" + o->Path() + "\" has no component of the field's type";
    if (index >= all.size())
      return "the object \"" + o->Path() + "\" has " + std::to_string(all.size()) +
             " components of the field's type, not " + std::to_string(index + 1);
    out = all[index];
    return {};
  }
  static nlohmann::json Write(const WeakRef<C>& v) {
    return v ? WriteObjectPath(v->gameObject()) : nlohmann::json(nullptr);
  }
  static void Copy(const WeakRef<C>& from, WeakRef<C>& to, const RemapContext& remap) {
    to = static_cast<C*>(remap.Map(from.Get()));
  }
};

// An asset by name (templates, sprites, clips, animations): the text name.
template <typename A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static std::string Read(std::shared_ptr<A>& out, const nlohmann::json& j, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) return JsonTypeError("a name", j);
    std::string error;
    auto asset = ctx.LoadAsset(typeid(A), j.get<std::string>(), error);
    if (!asset) return error;
    out = std::dynamic_pointer_cast<A>(asset);
    if (!out) return WrongAssetKind(j.get<std::string>());
    return {};
  }
  static nlohmann::json Write(const std::shared_ptr<A>& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
  static void Copy(const std::shared_ptr<A>& from, std::shared_ptr<A>& to, const RemapContext&) { to = from; }
};

// Lists of any field kind.
template <typename T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(std::vector<T>& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) return JsonTypeError("a list", j);
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string error = FieldCodec<T>::Read(items[i], j[i], ctx);
      if (!error.empty()) return "item " + std::to_string(i) + ": " + error;
    }
    out = std::move(items);
    return {};
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& item : v) a.push_back(FieldCodec<T>::Write(item));
    return a;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const RemapContext& remap) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], remap);
  }
};

}  // namespace engine
