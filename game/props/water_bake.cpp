/*
 * Rewrites a JSON object tree in place, turning water settings into stored geometry. BakeWater
 * works on its own copy of the document and sends every root object through BakeNode, which goes
 * down the children and carries one WaterBake along to gather the count and the faults. At each
 * node a template copy holding water is flattened first, so that the Water lookup after it sees a
 * component with the overrides already applied. BakeBody then loads a temporary object from those
 * settings alone, lets it build itself, and reads the results back into the node.
 */
#include "game/props/water_bake.h"

#include "engine/content/loader.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/props/water.h"

namespace game {

using nlohmann::json;

namespace {

// Settings that name assets: the geometry needs none of them, and the bake must not load them.
const char* const kAssetFields[] = {"_Splash", "_SplashAudio", "_IntoWaterAudio"};
// These must match the names Water's fields are registered under, because BakeBody looks each one
// up by name. They are dropped before the build and written afresh after it, so earlier results
// never feed a new bake.
const char* const kStoredFields[] = {"_NodeXs", "_NodeYs",  "_Velocities", "_Accelerations",
                                     "_Tops",   "_Bottoms", "_Vectors",    "_ColliderPoints"};

// The type must match exactly; when a node has two components of one type, the first is returned.
// The pointer leads into the components array and lasts only until that array grows.
json* FindComponent(json& node, const std::string& type) {
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (json& c : node["components"])
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

// Finds the component or appends a bare one. Appending may move the array's elements, so a
// reference from an earlier call must not be used after the next one.
json& EnsureComponent(json& node, const std::string& type) {
  if (json* c = FindComponent(node, type)) return *c;
  if (!node.contains("components") || !node["components"].is_array()) node["components"] = json::array();
  node["components"].push_back({{"type", type}});
  return node["components"].back();
}

// Looks at the node and, depth first, at its children, but does not follow a child's own template
// reference.
bool HoldsWater(const json& node) {
  if (!node.is_object()) return false;
  if (node.contains("components") && node["components"].is_array())
    for (const json& c : node["components"])
      if (c.is_object() && c.value("type", std::string()) == "Water") return true;
  if (node.contains("children") && node["children"].is_array())
    for (const json& child : node["children"])
      if (HoldsWater(child)) return true;
  return false;
}

// A component of `node` whose registered type is, or derives from, `typeName`.
json* FindComponentOfKind(json& node, const std::string& typeName) {
  const engine::TypeInfo* wanted = engine::Registry::Instance().Find(typeName);
  if (!wanted || !node.contains("components") || !node["components"].is_array()) return nullptr;
  for (json& c : node["components"]) {
    const engine::TypeInfo* type = engine::Registry::Instance().Find(c.value("type", std::string()));
    if (type && type->IsA(wanted)) return &c;
  }
  return nullptr;
}

// Follows a slash-separated path of child names: "A/B" takes the child "A" of the node, then the
// child "B" of that. Among siblings of one name the first wins, and a child without a name answers
// to "GameObject". Any missing step gives null.
json* FindChild(json& node, const std::string& path) {
  json* at = &node;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    json* next = nullptr;
    if (at->contains("children") && (*at)["children"].is_array())
      for (json& child : (*at)["children"])
        if (child.is_object() && child.value("name", std::string("GameObject")) == name) {
          next = &child;
          break;
        }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// The copy written out as a plain object: the template's tree with the copy's own keys,
// extra components and children, and its field overrides put in place. Overrides that
// cannot be placed here stay as overrides for the loader.
json Flatten(const json& copy, json tree) {
  for (auto& [key, value] : copy.items()) {
    if (key == "template" || key == "set") continue;
    // Components and children add to the template's lists, while any other key, such as the name,
    // replaces the template's value.
    if (key == "components" || key == "children") {
      if (!tree.contains(key) || !tree[key].is_array()) tree[key] = json::array();
      if (value.is_array())
        for (const json& item : value) tree[key].push_back(item);
      continue;
    }
    tree[key] = value;
  }
  if (!copy.contains("set") || !copy["set"].is_object()) return tree;
  json rest = json::object();
  for (auto& [path, fields] : copy["set"].items()) {
    json* target = path.empty() ? &tree : FindChild(tree, path);
    if (!fields.is_object()) {
      rest[path] = fields;
      continue;
    }
    for (auto& [typeField, value] : fields.items()) {
      // A key is split at its first dot: "Water._EdgeCount" sets _EdgeCount on the first component
      // that is a Water or derives from it. Without a dot, a target or a matching component, the
      // entry goes to `rest` under the same path.
      size_t dot = typeField.find('.');
      json* component = target && dot != std::string::npos ? FindComponentOfKind(*target, typeField.substr(0, dot)) : nullptr;
      if (component) (*component)[typeField.substr(dot + 1)] = value;
      else rest[path][typeField] = value;
    }
  }
  if (!rest.empty()) tree["set"] = rest;
  return tree;
}

json Point(engine::Vec2 p) { return json::array({p.x, p.y}); }

// Builds the water of `node` (which carries a Water) with the game's own code.
bool BakeBody(json& node, const std::string& path, std::vector<std::string>& faults) {
  // A copy, so that erasing fields here leaves the node's asset references alone. Up to the last
  // check below the node is only read, so a body that fails keeps its JSON as it was.
  json settings = *FindComponent(node, "Water");
  for (const char* field : kAssetFields) settings.erase(field);
  for (const char* field : kStoredFields) settings.erase(field);
  json single = {{"name", node.value("name", std::string("GameObject"))}, {"components", json::array({settings})}};
  std::vector<engine::ContentError> errors;
  auto object = engine::Content::LoadTemplate(path, single, errors);
  for (auto& e : errors) faults.push_back(e.Text());
  if (!object || !errors.empty()) return false;
  auto* water = object->GetComponent<Water>();
  // The words the game's own check gives, which validation and a running game report too.
  if (std::string fault = water->SettingsFault(); !fault.empty()) {
    faults.push_back(path + ": Water: " + fault);
    return false;
  }
  water->CreateWater();
  if (water->nodeXs_.empty()) {
    faults.push_back(path + ": the water's settings build no surface (_EdgeCount " +
                     std::to_string(water->edgeCount_) + ")");
    return false;
  }

  const engine::TypeInfo* type = engine::Registry::Instance().Find("Water");
  // This reference is finished with before the first EnsureComponent call, which may move the
  // components array. The box and polygon entries below are likewise filled one at a time.
  json& stored = *FindComponent(node, "Water");
  for (const char* name : kStoredFields) stored[name] = type->FindField(name)->write(*water);

  EnsureComponent(node, "MeshFilter")["mesh"] = engine::MeshToJson(*water->m_Mesh);
  EnsureComponent(node, "MeshRenderer");
  auto* box = object->GetComponent<engine::BoxCollider2D>();
  json& boxJson = EnsureComponent(node, "BoxCollider2D");
  boxJson["isTrigger"] = true;
  // For a TopEllipse the box's size and offset are not written, so whatever the node already holds
  // for them stays.
  if (water->shape_ != Water::Shape::TopEllipse) {
    boxJson["size"] = Point(box->size());
    boxJson["offset"] = Point(box->offset());
  }
  json& polygon = EnsureComponent(node, "PolygonCollider2D");
  polygon["isTrigger"] = true;
  polygon["points"] = json::array();
  for (engine::Vec2 p : object->GetComponent<engine::PolygonCollider2D>()->points()) polygon["points"].push_back(Point(p));

  json children = json::array();
  // Columns from an earlier bake are recognised by the name "Trigger" and left out, so baking
  // twice replaces them instead of piling them up. Other children keep their order and come before
  // the new columns.
  if (node.contains("children") && node["children"].is_array())
    for (json& child : node["children"])
      if (!(child.is_object() && child.value("name", std::string()) == "Trigger")) children.push_back(child);
  for (auto& column : water->m_Colliders) {
    if (!column) continue;
    const engine::Transform& t = column->transform();
    // Only the horizontal scale is taken from the built column; the y and z scales are written as
    // 1. The position is local to the body, which WaterDetector relies on when it passes its x to
    // Splash.
    json trigger = {{"name", "Trigger"},
                    {"position", json::array({t.localPosition().x, t.localPosition().y, 0})},
                    {"scale", json::array({t.localScale().x, 1, 1})},
                    {"components", json::array({json{{"type", "BoxCollider2D"}, {"isTrigger", true}},
                                                json{{"type", "WaterDetector"}}})}};
    if (node.contains("layer")) trigger["layer"] = node["layer"];
    children.push_back(trigger);
  }
  if (children.empty()) node.erase("children");
  else node["children"] = children;
  return true;
}

// Parents are handled before their children, and the path built on the way down serves to name
// bodies in fault messages.
void BakeNode(json& node, const std::string& parentPath, const TemplateSource& templates, WaterBake& out) {
  if (!node.is_object()) return;
  const std::string name = node.value("name", std::string("GameObject"));
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (node.contains("template") && node["template"].is_string()) {
    auto tree = templates(node["template"].get<std::string>());
    // A template that is itself a copy of another is left unflattened, as is one without water;
    // such nodes keep their template reference.
    if (tree && tree->is_object() && HoldsWater(*tree) && !tree->contains("template")) {
      json flat = Flatten(node, *tree);
      node = std::move(flat);
    }
  }
  if (FindComponent(node, "Water") && BakeBody(node, path, out.faults)) ++out.bodies;
  // The children are read after the bake, so they include those a flattened template brought in.
  // The trigger columns just added are passed over.
  if (node.contains("children") && node["children"].is_array())
    for (json& child : node["children"])
      if (child.is_object() && child.value("name", std::string()) != "Trigger") BakeNode(child, path, templates, out);
}

}  // namespace

WaterBake BakeWater(const json& doc, const TemplateSource& templates) {
  WaterBake out;
  out.doc = doc;
  // A document with an "objects" array is a list of roots; any other object is taken as a single
  // root itself.
  if (out.doc.is_object() && out.doc.contains("objects") && out.doc["objects"].is_array()) {
    for (json& root : out.doc["objects"]) BakeNode(root, "", templates, out);
  } else if (out.doc.is_object()) {
    BakeNode(out.doc, "", templates, out);
  }
  return out;
}

}  // namespace game
