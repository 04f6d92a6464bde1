/*
 * Loads textures, sprites, meshes and materials by name from files under "resources/" and
 * registers a loader for each kind with Resources. Sprites and materials ask Resources for their
 * texture instead of reading the picture themselves, so they depend on the texture kind being
 * registered. A loader that fails returns null and leaves the reason in `error`, with the file's
 * name added where a parser reports only the problem.
 */
#include "engine/render/assets.h"

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

std::optional<nlohmann::json> ReadJson(const std::string& file, std::string& error) {
  auto text = Resources::ReadFile(file);
  if (!text) {
    error = "no file " + file;
    return std::nullopt;
  }
  std::string why;
  auto doc = ParseJsonText(*text, why);
  if (!doc) error = file + ": " + why;
  return doc;
}

// A content picture is read again from the content when its texture dropped its pixels.
Texture::PixelSource ContentPicture(const std::string& file) {
  // The file name is captured by value because the texture keeps this function long after the
  // loader has returned.
  return [file]() -> std::optional<Image> {
    auto bytes = Resources::ReadFile(file);
    if (!bytes) return std::nullopt;
    return DecodePng({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, Texture::kMaxSide);
  };
}

std::shared_ptr<Texture> LoadTextureFile(const std::string& name, std::string& error) {
  std::string file = "resources/" + name + ".png";
  // A picture that was decoded ahead is taken as it is, which skips the read and the decoding
  // here. It still gets a pixel source, so its pixels can be read again like those of a texture
  // loaded below.
  if (PicturePrefetch* prefetch = PicturePrefetch::Find())
    if (auto decoded = prefetch->Take(name)) {
      decoded->SetPixelSource(ContentPicture(file));
      return decoded;
    }
  auto bytes = Resources::ReadFile(file);
  if (!bytes) {
    error = "no texture \"" + name + "\" (" + file + ")";
    return nullptr;
  }
  auto texture = TextureFromPng({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, name);
  if (!texture) error = file + ": not a usable PNG picture";
  else texture->SetPixelSource(ContentPicture(file));
  return texture;
}

// Needs exactly `count` numbers. A failure part way leaves the earlier elements of `out` written,
// so callers use them only after true.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!JsonToFloat(j[i], out[i])) return false;
  }
  return true;
}

// A name is either a whole picture or "picture#part". For example, "ui/icons#star" loads the
// texture "ui/icons" and looks up "star" in "resources/ui/icons.atlas.json". Without '#', find
// gives npos, substr keeps the whole name, and the sprite covers the full picture with its pivot
// in the centre.
std::shared_ptr<Asset> LoadSprite(const std::string& name, std::string& error) {
  size_t hash = name.find('#');
  std::string textureName = name.substr(0, hash);
  auto texture = std::dynamic_pointer_cast<Texture>(Resources::Load(typeid(Texture), textureName, error));
  if (!texture) return nullptr;
  Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  Vec2 pivot{0.5f, 0.5f};
  if (hash != std::string::npos) {
    std::string part = name.substr(hash + 1);
    std::string file = "resources/" + textureName + ".atlas.json";
    auto doc = ReadJson(file, error);
    if (!doc) return nullptr;
    const nlohmann::json* entry = nullptr;
    // Each level is checked before it is indexed, so an atlas of another shape leaves `entry` null
    // and ends in the error below. The pointer refers into `doc`, which must outlive it.
    if (doc->is_object() && doc->contains("sprites") && (*doc)["sprites"].is_object() &&
        (*doc)["sprites"].contains(part))
      entry = &(*doc)["sprites"][part];
    float r[4];
    if (!entry || !entry->is_object() || !entry->contains("rect") || !ReadNumbers((*entry)["rect"], r, 4)) {
      error = file + ": no sprite \"" + part + "\" with a rect [x, y, w, h]";
      return nullptr;
    }
    rect = {r[0], r[1], r[2], r[3]};
    // Touching the far edge is allowed: in a picture 64 wide, x 32 with width 32 fits, while x 33
    // with width 32 is refused. Empty rects are refused too.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
      error = file + ": sprite \"" + part + "\" lies outside the picture";
      return nullptr;
    }
    float p[2];
    // The pivot is optional and stays at the centre when absent, but one that is present and
    // malformed fails the whole sprite.
    if (entry->contains("pivot")) {
      if (!ReadNumbers((*entry)["pivot"], p, 2)) {
        error = file + ": sprite \"" + part + "\" has a pivot that is not [x, y]";
        return nullptr;
      }
      pivot = {p[0], p[1]};
    }
  }
  return Sprite::Create(texture, rect, pivot);
}

std::shared_ptr<Asset> LoadMesh(const std::string& name, std::string& error) {
  std::string file = "resources/" + name + ".mesh.json";
  auto doc = ReadJson(file, error);
  if (!doc) return nullptr;
  auto mesh = MeshFromJson(*doc, error);
  if (!mesh) error = file + ": " + error;
  return mesh;
}

std::shared_ptr<Asset> LoadMaterial(const std::string& name, std::string& error) {
  std::string file = "resources/" + name + ".mat.json";
  auto doc = ReadJson(file, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = file + ": not an object";
    return nullptr;
  }
  // The default applies when the file names no shader; a name that Shader::Find does not know is
  // an error.
  std::string shaderName = doc->value("shader", std::string("Unlit/Transparent"));
  auto shader = Shader::Find(shaderName);
  if (!shader) {
    error = file + ": unknown shader \"" + shaderName + "\"";
    return nullptr;
  }
  auto material = std::make_shared<Material>(shader);
  // A material may go without a texture, but one that is named and cannot be loaded fails the
  // material, with the texture loader's own error.
  if (doc->contains("texture") && (*doc)["texture"].is_string()) {
    material->mainTexture =
        std::dynamic_pointer_cast<Texture>(Resources::Load(typeid(Texture), (*doc)["texture"].get<std::string>(), error));
    if (!material->mainTexture) return nullptr;
  }
  if (doc->contains("color")) {
    std::string colorError = ReadColor((*doc)["color"], material->color);
    // ReadColor reports success as an empty string.
    if (!colorError.empty()) {
      error = file + ": color: " + colorError;
      return nullptr;
    }
  }
  return material;
}

}  // namespace

std::shared_ptr<Texture> TextureFromPng(std::span<const uint8_t> png, const std::string& name) {
  // The 1x1 size is only a start, since the real size is not known until the PNG is decoded.
  auto texture = std::make_shared<Texture>(1, 1, /*streaming=*/false);
  texture->name = name;
  if (!texture->LoadImage(png)) return nullptr;
  return texture;
}

// Has to run before the first load of any of these kinds.
void RegisterRenderAssetKinds() {
  Resources::RegisterKind(typeid(Texture), "texture", [](const std::string& name, std::string& error) {
    return std::static_pointer_cast<Asset>(LoadTextureFile(name, error));
  });
  Resources::RegisterKind(typeid(Sprite), "sprite", LoadSprite);
  Resources::RegisterKind(typeid(Mesh), "mesh", LoadMesh);
  Resources::RegisterKind(typeid(Material), "material", LoadMaterial);
}

}  // namespace engine
