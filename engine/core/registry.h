// The component registry: maps type names used in content to C++ types, and the
// designer fields of each type to its members, by their exact names.
//
//   Registry::Instance().Register<Wheel, Behaviour>("Wheel")
//       .Field("_Speed", &Wheel::_Speed)
//       .Field("_Target", &Wheel::_Target)             // WeakRef<GameObject>: a path in the same file
//       .Enum("_Type", &Wheel::_Type, {{"Front", 0}, {"Back", 1}})
//       .Field("_Count", &Wheel::_Count, {1, 64})       // a number held inside its range
//       .Needs({"_Target"})                             // a reference it cannot work without
//       .State("m_State", &Wheel::StateName);           // run-time state, shown by dumps only
//
// Serialized fields are read from content, written by dumps and copied when a
// template is instantiated (references into the copied tree are remapped).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/field_codec.h"
#include "engine/core/field_range.h"

namespace engine {

struct FieldInfo {
  std::string name;
  bool serialized = true;  // false: run-time state, dump only
  // Returns "" or a message saying what is wrong with the value.
  std::function<std::string(Component&, const nlohmann::json&, ReadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(const Component& from, Component& to, const RemapContext&)> copy;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for abstract bases
  std::vector<FieldInfo> fields;
  // Content checks beyond single fields ("" when sound), run by content validation on
  // every loaded component of this type; the base type's run too.
  std::vector<std::function<std::string(const Component&)>> checks;
  // Reference fields without which a component of this type cannot do its work. The
  // loader reports each one left unset and leaves such a component disabled.
  std::vector<std::string> needs;

  bool IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == other) return true;
    return false;
  }
  // This type's field or an inherited one.
  const FieldInfo* FindField(std::string_view field) const;
  // Every field, the base type's first.
  std::vector<const FieldInfo*> AllFields() const;
  // The needed fields (this type's and its bases') that `c` leaves unset.
  std::vector<std::string> MissingNeeds(const Component& c) const;
};

template <typename T>
class TypeBuilder final {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  template <typename V>
  TypeBuilder& Field(const char* name, V T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
      return FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); };
    f.copy = [member](const Component& from, Component& to, const RemapContext& remap) {
      FieldCodec<V>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
    };
    m_info.fields.push_back(std::move(f));
    return *this;
  }

  // A number (or each coordinate of a vector) that must lie in `range`: a value outside it
  // is a content error, and the component keeps the nearer end of the range.
  template <typename V>
  TypeBuilder& Field(const char* name, V T::*member, FieldRange range) {
    Field(name, member);
    m_info.fields.back().read = [member, range](Component& c, const nlohmann::json& j, ReadContext& ctx) {
      V& value = static_cast<T&>(c).*member;
      std::string error = FieldCodec<V>::Read(value, j, ctx);
      return error.empty() ? HoldInRange(value, range) : error;
    };
    return *this;
  }

  // A reference field the component cannot work without (see TypeInfo::needs).
  TypeBuilder& Needs(std::initializer_list<const char*> fields) {
    for (const char* f : fields) m_info.needs.emplace_back(f);
    return *this;
  }

  // An enumeration read by name or by number; `names` lists each value's name.
  template <typename E>
  TypeBuilder& Enum(const char* name, E T::*member, EnumNames names) {
    FieldInfo f;
    f.name = name;
    auto table = std::make_shared<EnumNames>(std::move(names));
    f.read = [member, table](Component& c, const nlohmann::json& j, ReadContext&) -> std::string {
      int value = 0;
      std::string error = ReadEnum(j, *table, value);
      if (error.empty()) static_cast<T&>(c).*member = static_cast<E>(value);
      return error;
    };
    f.write = [member, table](const Component& c) {
      return WriteEnum(static_cast<int>(static_cast<const T&>(c).*member), *table);
    };
    f.copy = [member](const Component& from, Component& to, const RemapContext&) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    m_info.fields.push_back(std::move(f));
    return *this;
  }

  // A layer mask: the mask's number, or a list of layer names (["CarBody", "Paint"]),
  // which are resolved with the layers of the running game, so content does not depend
  // on the order in which layer names first appeared.
  TypeBuilder& LayerMask(const char* name, int T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const nlohmann::json& j, ReadContext&) {
      return ReadLayerMask(j, static_cast<T&>(c).*member);
    };
    f.write = [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); };
    f.copy = [member](const Component& from, Component& to, const RemapContext&) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    m_info.fields.push_back(std::move(f));
    return *this;
  }

  // A content check of the whole component, for validation: "" or what is wrong.
  TypeBuilder& Check(std::function<std::string(const T&)> check) {
    m_info.checks.push_back([check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); });
    return *this;
  }

  // Run-time state for dumps and script expectations: a member or a getter.
  template <typename G>
  TypeBuilder& State(const char* name, G getter) {
    FieldInfo f;
    f.name = name;
    f.serialized = false;
    f.write = [getter](const Component& c) -> nlohmann::json {
      const T& self = static_cast<const T&>(c);
      using V = std::decay_t<std::invoke_result_t<G, const T&>>;
      return FieldCodec<V>::Write(std::invoke(getter, self));
    };
    m_info.fields.push_back(std::move(f));
    return *this;
  }

  // A state that is an enumeration, shown by name.
  template <typename G>
  TypeBuilder& EnumState(const char* name, G getter, EnumNames names) {
    FieldInfo f;
    f.name = name;
    f.serialized = false;
    auto table = std::make_shared<EnumNames>(std::move(names));
    f.write = [getter, table](const Component& c) -> nlohmann::json {
      return WriteEnum(static_cast<int>(std::invoke(getter, static_cast<const T&>(c))), *table);
    };
    m_info.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& m_info;
};

// A state that refers to a component (or a scene controller) shows the object it sits on.
template <typename Ref>
WeakRef<GameObject> ObjectOf(const Ref& component) {
  return WeakRef<GameObject>(component ? component->gameObject() : nullptr);
}

class Registry final {
 public:
  static Registry& Instance();

  // Registers T under `name`; Base is its registered base type (or Component / Behaviour).
  // Registering a type again replaces its fields with the new list.
  template <typename T, typename Base = Behaviour>
  TypeBuilder<T> Register(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T), typeid(Base));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(info);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  Registry();
  TypeInfo& Add(std::string name, std::type_index type, std::type_index base);

  std::vector<std::unique_ptr<TypeInfo>> m_types;
  std::unordered_map<std::string, TypeInfo*> m_byName;
  std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

}  // namespace engine
