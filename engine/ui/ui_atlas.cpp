/*
 * Reads an atlas description into a sorted list of sprite names and hands out the sprites on
 * demand. Load checks the name, parses the JSON and keeps just the keys of its "sprites" object;
 * the pictures wait until GetSprite asks Resources for them and stores them in the atlas.
 * RegisterUIAtlasKind plugs Load into Resources as the loader of the "atlas" kind.
 */
#include "engine/ui/ui_atlas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/json_text.h"

namespace engine {

bool UIAtlas::Has(const std::string& sprite) const {
  // The binary search relies on m_names being sorted, which Load does before it returns the atlas.
  return std::binary_search(m_names.begin(), m_names.end(), sprite);
}

std::shared_ptr<Sprite> UIAtlas::GetSprite(const std::string& sprite) const {
  if (!Has(sprite)) return nullptr;
  // A sprite that fails to load leaves its slot null, so the next call tries again.
  auto& slot = m_sprites[sprite];
  if (!slot) slot = Resources::Load<Sprite>(name + "#" + sprite);
  return slot;
}

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::string& name, std::string& error) {
  if (!Resources::IsSafeName(name)) {
    error = "\"" + name + "\" is not a usable resource name";
    return nullptr;
  }
  std::string file = "resources/" + name + ".atlas.json";
  auto text = Resources::ReadFile(file);
  if (!text) {
    error = "no atlas " + file;
    return nullptr;
  }
  std::string why;
  auto parsed = ParseJsonText(*text, why);
  if (!parsed) {
    error = file + ": " + why;
    return nullptr;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("sprites") || !doc.at("sprites").is_object()) {
    error = file + ": needs a \"sprites\" object";
    return nullptr;
  }
  if (doc.at("sprites").size() > kMaxSprites) {
    error = file + ": more than 4096 sprites";
    return nullptr;
  }
  auto atlas = std::make_shared<UIAtlas>();
  atlas->name = name;
  for (auto& [key, value] : doc.at("sprites").items()) atlas->m_names.push_back(key);
  std::sort(atlas->m_names.begin(), atlas->m_names.end());
  return atlas;
}

void RegisterUIAtlasKind() {
  Resources::RegisterKind(typeid(UIAtlas), "atlas", [](const std::string& name, std::string& error) {
    return std::static_pointer_cast<Asset>(UIAtlas::Load(name, error));
  });
}

}  // namespace engine
