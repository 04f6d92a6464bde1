/*
 * Builds object trees from the JSON of templates and scenes, collecting faults in a list and going
 * on where it can. LoadTemplate and LoadSceneObjects each drive a FileReader in two passes: Build
 * creates the objects and empty components and queues their fields, then ReadFields fills them
 * once references have something to point to. A template used inside a file is fetched through
 * Resources and cloned, which can lead back into the loader set up by RegisterTemplateKind. The
 * set of templates being read, one per thread, stops such a chain from running in a circle or too
 * deep.
 */
#include "engine/content/loader.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

using nlohmann::json;

// Gives "scenes/a.json: Car/Wheel: message", or "scenes/a.json: message" when the fault belongs to
// the file as a whole.
std::string ContentError::Text() const {
  std::string text = file;
  if (!objectPath.empty()) text += ": " + objectPath;
  return text + ": " + message;
}

namespace Content {

namespace {

// Templates being read right now, to refuse a template that contains itself. Each one read
// inside another deepens the call stack, so their nesting is limited too.
thread_local std::set<std::string> t_loadingTemplates;
constexpr size_t kMaxTemplateNesting = 16;

// Keys outside this list are reported, yet the object is still built. A new object key must be
// added here as well as where it is read.
const std::set<std::string> kObjectKeys = {"name", "active", "tag", "layer", "position", "rotation",
                                           "scale", "components", "children", "template", "set"};

// Returns 0 both for layer 0 and on failure, so callers must judge by `error`, which has to be
// empty on entry. A number of 32 or more, or a name the engine does not know, ends at the message
// below.
int LayerFromJson(const json& j, std::string& error) {
  if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < 32) return j.get<int>();
  if (j.is_string() && Engine::HasCurrent()) {
    int layer = Engine::Current().NameToLayer(j.get<std::string>());
    if (layer >= 0) return layer;
  } else if (j.is_string()) {
    return 0;  // no engine (validation): the name is checked by a running game
  }
  error = JsonTypeError("a layer name or a number 0 to 31", j);
  return 0;
}

// Levels of objects below and including `root`, walked without recursion.
int TreeHeight(const GameObject& root) {
  int height = 0;
  // Objects still to be visited, each with its level. Only the greatest level matters, so the
  // order of visits does not. A root with one child and one grandchild gives 3.
  std::vector<std::pair<const GameObject*, int>> open = {{&root, 1}};
  while (!open.empty()) {
    auto [object, level] = open.back();
    open.pop_back();
    height = std::max(height, level);
    for (auto& child : object->children()) open.push_back({child.get(), level + 1});
  }
  return height;
}

// Reads one file and holds what the second pass needs. The queues keep plain pointers into the
// JSON document and to the built objects, so the document must stay alive and unchanged, and the
// roots must be kept, until ReadFields returns. The scene flag decides how FindObject reads a
// path.
class FileReader final : public ReadContext {
 public:
  FileReader(std::string file, std::vector<ContentError>& errors, bool sceneFile)
      : m_file(std::move(file)), m_errors(errors), m_sceneFile(sceneFile) {}

  // `depth` counts the object itself: a root is at depth 1.
  std::unique_ptr<GameObject> Build(const json& node, const std::string& parentPath, int depth = 1) {
    // A null result drops this object with everything below it, while the caller goes on with its
    // siblings. Each such return comes before a component of this object is queued, so the second
    // pass does not meet pointers to dropped objects.
    if (!node.is_object()) {
      Error(parentPath, JsonTypeError("an object", node));
      return nullptr;
    }
    std::string name = "GameObject";
    if (node.contains("name")) {
      if (node["name"].is_string()) name = node["name"].get<std::string>();
      else Error(parentPath, "name: " + JsonTypeError("a text", node["name"]));
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Tested before the children are read, because Build calls itself for them: this is what
    // bounds the recursion.
    if (depth > kMaxObjectDepth) {
      Error(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }

    for (auto& [key, value] : node.items())
      if (!kObjectKeys.count(key)) Error(path, "unknown key \"" + key + "\"");

    std::unique_ptr<GameObject> object;
    // The copy comes first and the node's own keys are laid over it: values given here replace the
    // template's, while components and children are added to those it already has.
    if (node.contains("template")) {
      object = CopyTemplate(node["template"], path);
      if (!object) return nullptr;
      // The copy's root sits at `depth` itself, hence the minus one: a template of 4 levels placed
      // at depth 3 fills levels 3 to 6, and 3 - 1 + 4 = 6.
      if (depth - 1 + TreeHeight(*object) > kMaxObjectDepth) {
        Error(path, "the copy of the template nests objects deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels");
        return nullptr;
      }
      // Without a name of its own the copy keeps the template's, not the "GameObject" default set
      // above.
      if (node.contains("name") && node["name"].is_string()) object->SetName(name);
    } else {
      object = std::make_unique<GameObject>(name);
    }
    ReadObjectKeys(*object, node, path);

    if (node.contains("components")) {
      const json& list = node["components"];
      if (!list.is_array()) Error(path, "\"components\" must be a list");
      else
        for (const json& c : list) AddComponent(*object, c, path);
    }
    if (node.contains("children")) {
      const json& list = node["children"];
      if (!list.is_array()) Error(path, "\"children\" must be a list");
      else
        for (const json& c : list)
          if (auto child = Build(c, path, depth + 1)) object->AttachChild(std::move(child));
    }
    // Queued after the children have been built, so their overrides stand earlier in the list.
    // Where an inner and an outer "set" write the same field, the outer one is applied last and
    // wins.
    if (node.contains("set")) m_overrides.push_back({&node["set"], object.get(), path});
    return object;
  }

  void AddRoot(GameObject* root) { m_roots.push_back(root); }

  // Second pass: every object exists, so references resolve wherever they point.
  void ReadFields() {
    // Fields from "components" come before the overrides, so "set" has the last word. The check
    // for needed references waits for both, since an override may supply what the component's own
    // entry left out.
    for (auto& p : m_pending) {
      ReadComponentFields(*p.component, *p.node, p.path);
      m_written.push_back({p.component, p.path});
    }
    for (auto& o : m_overrides) ApplyOverrides(o);
    CheckNeeds();
  }

  // Each component this file wrote must have the references its type needs; one without
  // them is reported and left disabled, so it never takes the car it cannot hand back.
  void CheckNeeds() {
    // A component is listed once for its own entry and once more for each field that "set" writes
    // to it. Two overridden fields would otherwise report the same missing reference twice; the
    // path noted first is the one shown.
    std::unordered_set<const Component*> seen;
    for (auto& [c, path] : m_written) {
      if (!seen.insert(c).second) continue;
      const TypeInfo* type = Registry::Instance().Find(typeid(*c));
      if (!type) continue;
      std::vector<std::string> missing = type->MissingNeeds(*c);
      for (const std::string& field : missing)
        Error(path, type->name + "." + field + ": not set, and a " + type->name + " cannot work without it");
      if (!missing.empty())
        if (auto* behaviour = dynamic_cast<Behaviour*>(c)) behaviour->SetEnabled(false);
    }
  }

  // Field readers call this through ReadContext to turn a path into an object. It gives null until
  // a root has been added, which is why AddRoot comes before ReadFields.
  GameObject* FindObject(const std::string& path) override {
    if (m_roots.empty()) return nullptr;
    if (!m_sceneFile) {
      // In a template, paths start below the single root and "." means the root itself.
      if (path == ".") return m_roots[0];
      Transform* t = m_roots[0]->transform().Find(path);
      return t ? t->gameObject() : nullptr;
    }
    // In a scene the first part names a root: "Car/Body/Wheel" looks for "Body/Wheel" under "Car".
    // Roots may share a name, so when one lacks the rest of the path the next of that name is
    // tried.
    std::string rootName = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    for (GameObject* root : m_roots)
      if (root->name() == rootName) {
        Transform* t = root->transform().Find(rest);
        if (t) return t->gameObject();
      }
    return nullptr;
  }

  std::shared_ptr<Asset> LoadAsset(std::type_index kind, const std::string& name, std::string& error) override {
    return Resources::Load(kind, name, error);
  }

  void Error(const std::string& path, std::string message) { m_errors.push_back({m_file, path, std::move(message)}); }

 private:
  struct PendingComponent {
    const json* node;
    Component* component;
    std::string path;
  };
  struct Override {
    const json* set;
    GameObject* object;
    std::string path;
  };

  // Gives the caller a tree of its own. The loaded prefab is shared through Resources, so changes
  // made for this file must go to a clone and not to the prefab.
  std::unique_ptr<GameObject> CopyTemplate(const json& name, const std::string& path) {
    if (!name.is_string()) {
      Error(path, JsonTypeError("a template name", name));
      return nullptr;
    }
    std::string error;
    auto prefab = std::dynamic_pointer_cast<Prefab>(Resources::Load(typeid(Prefab), name.get<std::string>(), error));
    if (!prefab || !prefab->root) {
      Error(path, error.empty() ? "template \"" + name.get<std::string>() + "\" is unusable" : error);
      return nullptr;
    }
    return CloneTree(*prefab->root);
  }

  // Sets only what the node mentions, so a template copy keeps its other values. A value that
  // cannot be read is reported and leaves the present one in place.
  void ReadObjectKeys(GameObject& o, const json& node, const std::string& path) {
    Transform& t = o.transform();
    std::string error;
    float v[3] = {0, 0, 0};
    if (node.contains("position")) {
      // Filled in beforehand so that a list of two numbers keeps the present depth: [4, 5] on a
      // copy with z = 2 gives (4, 5, 2).
      v[2] = t.localPosition().z;
      error = ReadFloats(node["position"], v, 2, 3);
      if (error.empty()) t.SetLocalPosition({v[0], v[1], v[2]});
      else Error(path, "position: " + error);
    }
    if (node.contains("rotation")) {
      const json& r = node["rotation"];
      float degrees = 0;
      // A single number turns about z, the usual case in 2D: 90 becomes (0, 0, 90). A list has to
      // give all three angles.
      if (r.is_number()) {
        if (JsonToFloat(r, degrees)) t.SetLocalEulerAngles({0, 0, degrees});
        else Error(path, "rotation: " + OutOfRange(r));
      } else {
        v[0] = v[1] = v[2] = 0;
        error = ReadFloats(r, v, 3, 3);
        if (error.empty()) t.SetLocalEulerAngles({v[0], v[1], v[2]});
        else if (r.is_array() && r.size() == 3) Error(path, "rotation: " + error);
        else Error(path, "rotation: expected degrees about z or [x, y, z]");
      }
    }
    if (node.contains("scale")) {
      const json& s = node["scale"];
      float k = 1;
      if (s.is_number()) {
        if (JsonToFloat(s, k)) t.SetLocalScale({k, k, k});
        else Error(path, "scale: " + OutOfRange(s));
      } else {
        v[0] = v[1] = 0;
        // Two numbers scale x and y and set z to 1: [2, 3] gives (2, 3, 1). Unlike position, the z
        // of a template copy is not kept.
        v[2] = 1;
        error = ReadFloats(s, v, 2, 3);
        if (error.empty()) t.SetLocalScale({v[0], v[1], v[2]});
        else Error(path, "scale: " + error);
      }
    }
    if (node.contains("active")) {
      if (node["active"].is_boolean()) o.SetActive(node["active"].get<bool>());
      else Error(path, "active: " + JsonTypeError("true or false", node["active"]));
    }
    if (node.contains("tag")) {
      if (node["tag"].is_string()) o.SetTag(node["tag"].get<std::string>());
      else Error(path, "tag: " + JsonTypeError("a text", node["tag"]));
    }
    if (node.contains("layer")) {
      // An earlier key may have left its message here, and the layer is accepted only if this is
      // empty.
      error.clear();
      int layer = LayerFromJson(node["layer"], error);
      if (error.empty()) o.SetLayer(layer);
      else Error(path, "layer: " + error);
    }
  }

  void AddComponent(GameObject& o, const json& node, const std::string& path) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      Error(path, "a component needs a \"type\" text");
      return;
    }
    std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = Registry::Instance().Find(typeName);
    if (!type) {
      Error(path, "unknown component type \"" + typeName + "\"");
      return;
    }
    // A type registered without a create function can be known by name, for example as the base
    // type in a "set" key, but cannot be built.
    if (!type->create) {
      Error(path, "component type \"" + typeName + "\" cannot be placed on an object");
      return;
    }
    // The object owns the component from here on, and the queue only borrows it. Its fields wait
    // for the second pass because they may name objects that have not been built yet.
    Component* c = o.AddComponent(type->create());
    m_pending.push_back({&node, c, path});
  }

  void ReadComponentFields(Component& c, const json& node, const std::string& path) {
    const TypeInfo* type = Registry::Instance().Find(typeid(c));
    for (auto& [key, value] : node.items()) {
      if (key == "type") continue;
      ReadField(*type, c, key, value, path);
    }
  }

  void ReadField(const TypeInfo& type, Component& c, const std::string& key, const json& value,
                 const std::string& path) {
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      Error(path, type.name + ": unknown field \"" + key + "\"");
      return;
    }
    // Fields that are registered but not marked serialized are refused with a message of their
    // own, so the user learns that the name is right but not open to content.
    if (!field->serialized) {
      Error(path, type.name + "." + key + " is run-time state, not a designer field");
      return;
    }
    std::string error = field->read(c, value, *this);
    if (!error.empty()) Error(path, type.name + "." + key + ": " + error);
  }

  void ApplyOverrides(const Override& o) {
    if (!o.set->is_object()) {
      Error(o.path, "\"set\" must map object paths to { \"Type.field\": value }");
      return;
    }
    for (auto& [target, fields] : o.set->items()) {
      // Targets are paths below the object that carries "set"; an empty one means that object
      // itself. A target that is not found is reported and the others are still applied.
      Transform* t = target.empty() ? &o.object->transform() : o.object->transform().Find(target);
      std::string where = target.empty() ? o.path : o.path + "/" + target;
      if (!t) {
        Error(o.path, "set: no object \"" + target + "\" in the copy");
        continue;
      }
      if (!fields.is_object()) {
        Error(where, "set: expected { \"Type.field\": value }");
        continue;
      }
      for (auto& [typeField, value] : fields.items()) {
        // Split at the first dot: "Lamp.color" looks for a component of type "Lamp" and its field
        // "color". Without a dot the type stays null and the entry is reported below.
        size_t dot = typeField.find('.');
        const TypeInfo* type = dot == std::string::npos ? nullptr : Registry::Instance().Find(typeField.substr(0, dot));
        Component* c = nullptr;
        if (type)
          for (auto& comp : t->gameObject()->components()) {
            const TypeInfo* ct = Registry::Instance().Find(typeid(*comp));
            // A base type matches too, and the first fitting component in the object's order is
            // taken. A second one of the same type cannot be reached this way.
            if (ct && ct->IsA(type)) {
              c = comp.get();
              break;
            }
          }
        if (!c) {
          Error(where, "set: no component for \"" + typeField + "\"");
          continue;
        }
        // The field is looked up in the component's actual type, so a key that names the base type
        // can also set a field of the derived one. A component was found, so the dot exists and
        // dot + 1 is a valid start.
        ReadField(*Registry::Instance().Find(typeid(*c)), *c, typeField.substr(dot + 1), value, where);
        m_written.push_back({c, where});
      }
    }
  }

  std::string m_file;
  std::vector<ContentError>& m_errors;
  bool m_sceneFile;
  std::vector<GameObject*> m_roots;
  std::vector<PendingComponent> m_pending;
  std::vector<Override> m_overrides;
  std::vector<std::pair<Component*, std::string>> m_written;  // with the path each was written at
};

}  // namespace

// The limits on size and nesting are applied by the parser, so a document that comes back is
// within both. On failure the list gains one entry without an object path.
std::optional<json> Parse(const std::string& file, const std::string& text, std::vector<ContentError>& errors) {
  std::string error;
  auto doc = ParseJsonText(text, error, {kMaxFileBytes, kMaxJsonDepth});
  if (!doc) errors.push_back({file, "", error});
  return doc;
}

std::unique_ptr<GameObject> LoadTemplate(const std::string& file, const json& doc, std::vector<ContentError>& errors) {
  // A template read straight from its file (the content check does) is as much in the
  // making as one loaded by name: a copy of itself inside it is found either way.
  const std::string prefix = "resources/", suffix = ".json";
  std::string name;
  // "resources/ui/Button.json" gives "ui/Button", the name Resources would use. The length test
  // makes sure that prefix and suffix do not overlap and that something remains between them;
  // other paths leave the name empty and unmarked.
  if (file.size() > prefix.size() + suffix.size() && file.rfind(prefix, 0) == 0 &&
      file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
    name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
  // True only if this call added the name. When the registered loader calls, it has marked the
  // name already and removes it itself, so erasing it here would lift the guard too early.
  const bool marked = !name.empty() && t_loadingTemplates.insert(name).second;
  FileReader reader(file, errors, false);
  auto root = reader.Build(doc, "");
  if (root) {
    // Faults in fields or children do not withhold the root: callers get a usable tree and the
    // list of faults together, and must look at both.
    reader.AddRoot(root.get());
    reader.ReadFields();
  }
  if (marked) t_loadingTemplates.erase(name);
  return root;
}

std::vector<std::unique_ptr<GameObject>> LoadSceneObjects(const std::string& file, const json& doc,
                                                          std::vector<ContentError>& errors) {
  std::vector<std::unique_ptr<GameObject>> roots;
  FileReader reader(file, errors, true);
  // Without an object list there is nothing to build, so this fault ends the load. Later ones cost
  // at most the root they occur in.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    reader.Error("", "a scene file needs { \"scene\": name, \"objects\": [...] }");
    return roots;
  }
  for (auto& [key, value] : doc.items())
    if (key != "scene" && key != "objects") reader.Error("", "unknown key \"" + key + "\"");
  for (const json& node : doc["objects"])
    if (auto root = reader.Build(node, "")) {
      // The reader notes the plain pointer before ownership moves into the list. The object itself
      // stays where it is, even when the vector grows.
      reader.AddRoot(root.get());
      roots.push_back(std::move(root));
    }
  // Runs once after the last root, so a field in the first object may refer to one in the last.
  reader.ReadFields();
  return roots;
}

std::string TemplateFile(const std::string& name) { return "resources/" + name + ".json"; }
std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

void RegisterTemplateKind() {
  Resources::RegisterKind(typeid(Prefab), "template", [](const std::string& name, std::string& error) {
    std::shared_ptr<Asset> none;
    std::string file = TemplateFile(name);
    // If "A" copies "B" and "B" copies "A", the second request for "A" finds its name still marked
    // and fails here. The error passes back through CopyTemplate, and the object that asked for
    // the copy is dropped.
    if (t_loadingTemplates.count(name)) {
      error = file + ": the template contains a copy of itself";
      return none;
    }
    // With 16 templates open a seventeenth is refused, even when no name repeats.
    if (t_loadingTemplates.size() >= kMaxTemplateNesting) {
      error = file + ": templates copied inside each other deeper than " + std::to_string(kMaxTemplateNesting) +
              " levels";
      return none;
    }
    auto text = Resources::ReadFile(file);
    if (!text) {
      error = "no template \"" + name + "\" (" + file + ")";
      return none;
    }
    std::vector<ContentError> errors;
    auto doc = Parse(file, *text, errors);
    std::unique_ptr<GameObject> root;
    if (doc) {
      // The mark covers building as well as reading fields, as both may load further templates.
      // Parsing needs none, because it loads nothing else.
      t_loadingTemplates.insert(name);
      root = LoadTemplate(file, *doc, errors);
      t_loadingTemplates.erase(name);
    }
    // The faults are logged even when the template is usable, since `error` is set only on failure
    // and carries just the first of them.
    for (auto& e : errors) Log::Warning(e.Text());
    if (!root) {
      error = errors.empty() ? file + ": unusable template" : errors.front().Text();
      return none;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->root = std::move(root);
    return std::shared_ptr<Asset>(prefab);
  });
}

}  // namespace Content
}  // namespace engine
