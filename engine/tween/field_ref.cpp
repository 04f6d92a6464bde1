/*
 * Finds a component's field by name and reads or writes it as JSON through the type registry. Find
 * keeps a weak reference to the component and a pointer to the field's description. Get and Set
 * resolve the reference on each call and give nullopt or false once it no longer yields a
 * component. The colour and alpha helpers are built on these.
 */
#include "engine/tween/field_ref.h"

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Values written at run time name assets only; they never point into a file.
class AssetContext final : public ReadContext {
 public:
  GameObject* FindObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(std::type_index kind, const std::string& name, std::string& error) override {
    return Resources::Load(kind, name, error);
  }
};

}  // namespace

FieldRef FieldRef::Find(GameObject* object, std::string_view field, std::string_view typeName) {
  FieldRef ref;
  if (!object) return ref;
  const Registry& registry = Registry::Instance();
  for (auto& c : object->components()) {
    if (!c->IsAlive()) continue;
    Component& component = *c;
    const TypeInfo* type = registry.Find(std::type_index(typeid(component)));
    if (!type || (!typeName.empty() && type->name != typeName)) continue;
    const FieldInfo* f = type->FindField(field);
    // A field that cannot be both read and written does not end the search; the first usable match
    // in component order wins.
    if (!f || !f->serialized || !f->read || !f->write) continue;
    ref.m_component = WeakRef<Component>(c.get());
    ref.m_field = f;
    return ref;
  }
  return ref;
}

std::optional<nlohmann::json> FieldRef::Get() const {
  Component* c = m_component.Get();
  if (!c || !m_field) return std::nullopt;
  // The names are seen from the JSON side: `write` produces JSON from the member, and `read` in
  // Set fills the member from JSON.
  return m_field->write(*c);
}

bool FieldRef::Set(const nlohmann::json& value) const {
  Component* c = m_component.Get();
  if (!c || !m_field) return false;
  AssetContext ctx;
  std::string error = m_field->read(*c, value, ctx);
  if (!error.empty()) {
    Log::Warning("Field \"" + m_field->name + "\" refused " + value.dump() + ": " + error);
    return false;
  }
  return true;
}

std::optional<Color> FieldRef::GetColor() const {
  auto j = Get();
  if (!j || !j->is_array() || j->size() < 3) return std::nullopt;
  for (auto& v : *j)
    if (!v.is_number()) return std::nullopt;
  // Alpha starts at 1 and is replaced only by a fourth element, so [0.2, 0.4, 0.6] reads as
  // opaque.
  Color c{(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), 1};
  if (j->size() > 3) c.a = (*j)[3].get<float>();
  return c;
}

bool FieldRef::SetColor(Color c) const { return Set(nlohmann::json::array({c.r, c.g, c.b, c.a})); }

std::optional<float> GetAlpha(GameObject* object) {
  auto c = FieldRef::Find(object, "color").GetColor();
  if (!c) return std::nullopt;
  return c->a;
}

bool SetAlpha(GameObject* object, float alpha) {
  // One ref serves both the read and the write, so the other channels go back to the component
  // they came from.
  FieldRef ref = FieldRef::Find(object, "color");
  auto c = ref.GetColor();
  if (!c) return false;
  c->a = alpha;
  return ref.SetColor(*c);
}

}  // namespace engine
