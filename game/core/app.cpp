/*
 * Owns the root of the game and hands out its managers through static accessors. An accessor first
 * makes sure a root exists, instantiating the "App" template if needed, and then reads a weak
 * reference from one shared record. The root's Awake fills that record: it registers itself,
 * applies setting overrides, creates the managers and finally adjusts the current car. Scene
 * controllers follow another path, registering themselves from their own Awake.
 */
#include "game/core/app.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "game/core/core_register.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_prefab.h"
#include "game/core/mgr_resource.h"
#include "game/core/mgr_tool.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"

namespace game {

// Meaningful only after a root's Awake has reached CheckFirstRun, its last step.
bool App::FirstRun = false;

namespace {

// The registered root and its managers; weak, so that they read absent once gone.
struct Registered {
  engine::WeakRef<App> app;
  engine::WeakRef<game::MgrData> data;
  engine::WeakRef<game::MgrTool> tool;
  engine::WeakRef<game::MgrResource> resource;
  engine::WeakRef<game::MgrBundle> bundle;
  engine::WeakRef<game::MgrAudio> audio;
  engine::WeakRef<game::MgrPrefab> prefab;
  engine::WeakRef<game::MgrLevel> level;
  // Unlike the managers above, this one is replaced whenever another scene controller wakes.
  engine::WeakRef<game::MgrScene> scene;
  std::vector<std::string> overrides;
};
// Created on first use, which lets SetSettingOverrides fill it before there is a root.
Registered& R() {
  static Registered registered;
  return registered;
}

// The manager already on the root or an active child of it, or a new child named after it.
template <typename T>
T* CreateMgr(engine::GameObject* parent, const char* name) {
  // A match by type wins over the given name, so a manager already placed in the template keeps
  // its authored settings and is not doubled.
  if (T* existing = parent->GetComponentInChildren<T>()) return existing;
  engine::GameObject* object = engine::GameObject::Create(name);
  T* manager = object->AddComponent<T>();
  object->transform().SetParent(&parent->transform(), false);
  return manager;
}

}  // namespace

// Whichever controller wakes last becomes the current one.
void MgrScene::Awake() { App::SetMgrScene(this); }

// Returns null when the template is missing or lacks the App behaviour. Nothing records the
// failure, so the next call tries again.
App* App::MgrConfig() {
  if (App* app = R().app.Get()) return app;
  auto prefab = engine::Resources::Load<engine::Prefab>("App");
  if (!prefab || !prefab->root) {
    LogError("The root template \"App\" is missing; the game cannot start its managers.");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  copy->SetName("App");
  App* app = copy->GetComponent<App>();
  if (!app) {
    LogError("The root template \"App\" carries no App behaviour.");
    return nullptr;
  }
  R().app = app;
  return app;
}

// More than a check: it builds the root when there is none.
bool App::CheckPreExist() { return MgrConfig() != nullptr; }

// The result of CheckPreExist is ignored on purpose of the read that follows: without a root the
// weak reference is simply empty. This and the accessors below can therefore return null, and
// callers have to test for it. They can also return null while the root is still building, if the
// wanted manager comes later in InitMgr's order.
game::MgrData* App::MgrData() {
  CheckPreExist();
  return R().data.Get();
}

game::MgrTool* App::MgrTool() {
  CheckPreExist();
  return R().tool.Get();
}

game::MgrResource* App::MgrResource() {
  CheckPreExist();
  return R().resource.Get();
}

game::MgrBundle* App::MgrBundle() {
  CheckPreExist();
  return R().bundle.Get();
}

game::MgrAudio* App::MgrAudio() {
  CheckPreExist();
  return R().audio.Get();
}

game::MgrPrefab* App::MgrPrefab() {
  CheckPreExist();
  return R().prefab.Get();
}

game::MgrLevel* App::MgrLevel() {
  CheckPreExist();
  return R().level.Get();
}

// Looks at the registered controller first and does not itself require a root; one is requested
// when a controller registers.
game::MgrScene* App::MgrScene() {
  if (game::MgrScene* scene = R().scene.Get()) return scene;
  // Between scenes (the old controller is gone, the new one not yet made) a bare one stands in.
  engine::GameObject* object = engine::GameObject::Create("MgrScene");
  return object->AddComponent<game::MgrScene>();
}

// A null controller is refused and the one registered before stays in place.
void App::SetMgrScene(game::MgrScene* controller) {
  if (!controller) {
    LogError("MgrScene Error!");
    return;
  }
  CheckPreExist();
  R().scene = controller;
}

// These three forward to the engine's log and touch no root, so they also work while the root is
// missing or only half built.
void App::Log(std::string_view message) { engine::Log::Info(message); }
void App::LogWarning(std::string_view message) { engine::Log::Warning(message); }
void App::LogError(std::string_view message) { engine::Log::Error(message); }

// Takes over the list and drops the earlier one. A root that is already awake does not change.
void App::SetSettingOverrides(std::vector<std::string> overrides) { R().overrides = std::move(overrides); }

// The order matters: registration before anything that may call an accessor, settings before the
// managers that read them, and car values after the data manager has been found.
void App::Awake() {
  if (App* registered = R().app.Get(); registered && registered != this) {
    // A second root placed in a scene: the registered root keeps its managers and the
    // current car. The copy goes, so that nothing it carries (its own car store) runs.
    LogWarning("A second root \"" + gameObject()->Path() + "\" is ignored and removed; the registered one stays.");
    engine::Destroy(gameObject());
    return;
  }
  // Must precede InitMgr. An accessor called while a manager is being made would otherwise find no
  // root and instantiate another.
  if (!R().app) R().app = this;
  engine::Engine::Current().DontDestroyOnLoad(gameObject());
  ApplySettingOverrides();
  InitPlugins();
  InitMgr();
  ApplyCarOverrides();
  InitFPS();
  CheckFirstRun();
}

// Creates the gesture object only when the template names a prefab for it.
void App::InitPlugins() {
  if (_FingerGesture) engine::Instantiate(*_FingerGesture);
}

// The managers' order is part of the contract: a manager may use those made before it, but not yet
// those made after it. Data comes first and is only looked up, by child name; the others are
// created when absent.
void App::InitMgr() {
  engine::GameObject* root = gameObject();
  if (engine::Transform* data = root->transform().Find("MgrData"))
    R().data = data->gameObject()->GetComponent<game::MgrData>();
  // Each is stored as soon as it exists: a later one may reach an earlier one while it is made.
  R().tool = CreateMgr<game::MgrTool>(root, "MgrTool");
  R().resource = CreateMgr<game::MgrResource>(root, "MgrResource");
  R().bundle = CreateMgr<game::MgrBundle>(root, "MgrBundle");
  R().audio = CreateMgr<game::MgrAudio>(root, "MgrAudio");
  R().prefab = CreateMgr<game::MgrPrefab>(root, "MgrPrefab");
  R().level = CreateMgr<game::MgrLevel>(root, "MgrLevel");
}

// The 60 frames per second target applies to Android and iPhone; other platforms keep their own
// rate.
void App::InitFPS() {
  auto platform = engine::Application::platform();
  if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhone)
    engine::Application::SetTargetFrameRate(60);
}

void App::CheckFirstRun() {
  engine::Preferences& prefs = PreferenceStore();
  if (!prefs.HasKey("FirstRun")) {
    FirstRun = true;
    // Writing the key is what makes the next check answer false; the stored text itself is not
    // read here.
    prefs.SetString("FirstRun", "false");
  } else {
    FirstRun = false;
  }
}

// Entries are applied in list order, so when a field is named twice the later value wins. A bad
// entry is logged and skipped, and the rest still apply.
void App::ApplySettingOverrides() {
  // --set _AssetType=Bundle: the value is read as JSON when it parses, else as a text.
  const engine::TypeInfo* type = engine::Registry::Instance().Find(typeid(App));
  // The field readers need a context for references. Here only assets can be resolved, by name,
  // since a command-line value has no scene file whose objects it could point to.
  struct NoFile final : engine::ReadContext {
    engine::GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Asset> LoadAsset(std::type_index kind, const std::string& name, std::string& error) override {
      return engine::Resources::Load(kind, name, error);
    }
  } context;
  for (const std::string& o : R().overrides) {
    size_t eq = o.find('=');
    std::string field = o.substr(0, eq), text = o.substr(eq + 1);
    if (field.rfind("_Car.", 0) == 0) continue;  // the current car's: after the managers exist
    const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
    // A registered field must also be marked serialized to be settable; others are reported as if
    // unknown.
    if (!info || !info->serialized) {
      LogWarning("--set " + o + ": the root has no setting \"" + field + "\"");
      continue;
    }
    // The third argument turns off exceptions, so unparsable text comes back discarded and is then
    // kept as a plain string.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    std::string error = info->read(*this, value, context);
    // Second try for text that parsed as something else: "_CountryCode=12" first offers the number
    // 12 and, if the reader reports an error, the string "12". A value that was already a string
    // is not retried.
    if (!error.empty() && !value.is_string()) error = info->read(*this, nlohmann::json(text), context);
    if (!error.empty()) LogWarning("--set " + o + ": " + error);
  }
}

// Returns quietly when the data manager or its current car is absent, so car overrides then have
// no effect.
void App::ApplyCarOverrides() {
  game::MgrData* data = R().data.Get();
  if (!data || !data->_Car) return;
  game::CarData& car = *data->_Car;
  // Pairs each accepted name with the car field it writes; a name not listed here is refused
  // below.
  const std::pair<const char*, int32_t*> fields[] = {{"_ID", &car._ID},
                                                     {"_LeftWheelID", &car._LeftWheelID},
                                                     {"_RightWheelID", &car._RightWheelID},
                                                     {"_TopLightID", &car._TopLightID},
                                                     {"_Badges", &car._Badges}};
  for (const std::string& o : R().overrides) {
    if (o.rfind("_Car.", 0) != 0) continue;
    const size_t eq = o.find('=');
    // Drops the five-character prefix. "_Car._Badges=3" has its '=' at index 12, so seven
    // characters remain: "_Badges". Without '=' the rest is the name and the text is empty, which
    // is refused below.
    const std::string field = o.substr(5, eq == std::string::npos ? std::string::npos : eq - 5);
    const std::string text = eq == std::string::npos ? "" : o.substr(eq + 1);
    int32_t* target = nullptr;
    for (const auto& [name, member] : fields)
      if (field == name) target = member;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Accepts whole numbers from -1 to 1000 with nothing after them. The range is tested on the
    // long, before the narrowing cast, so an overflowing number, which strtol clamps to the limits
    // of long, is refused as well.
    if (!target || text.empty() || *end != '\0' || value < -1 || value > 1000) {
      LogWarning("--set " + o + ": the current car has no whole-number setting \"" + field + "\" taking that value");
      continue;
    }
    *target = static_cast<int32_t>(value);
  }
}

// Makes the types known to the registry under the names templates use. The App names double as the
// --set names, and the enum tables must match the values of ExportType and AssetType.
void RegisterCoreComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<App>("App")
      .Field("_FingerGesture", &App::_FingerGesture)
      .Enum("_ExportType", &App::_ExportType,
            {{"GoogleFree", 0}, {"GooglePaid", 1}, {"AmazonFree", 2}, {"AmazonPaid", 3}, {"HuaWeiFree", 4},
             {"HuaWeiPaid", 5}, {"ApplePay", 6}})
      .Enum("_AssetType", &App::_AssetType, {{"Resource", 0}, {"Bundle", 1}})
      .Field("_AppID", &App::_AppID)
      .Field("_RateUrlApplePay", &App::_RateUrlApplePay)
      .Field("_RateUrlGoogleFree", &App::_RateUrlGoogleFree)
      .Field("_RateUrlAmazonFree", &App::_RateUrlAmazonFree)
      .Field("_RateUrlHuaWeiFree", &App::_RateUrlHuaWeiFree)
      .Field("_RateUrlGooglePaid", &App::_RateUrlGooglePaid)
      .Field("_RateUrlAmazonPaid", &App::_RateUrlAmazonPaid)
      .Field("_RateUrlHuaWeiPaid", &App::_RateUrlHuaWeiPaid)
      .Field("_AdUrlGoogle", &App::_AdUrlGoogle)
      .Field("_AdUrlHuaWei", &App::_AdUrlHuaWei)
      .Field("_AdUrlAppleCN", &App::_AdUrlAppleCN)
      .Field("_AdUrlApple", &App::_AdUrlApple)
      .Field("_CountryCode", &App::_CountryCode)
      .Field("_AdUrlRoot", &App::_AdUrlRoot);
  r.Register<MgrScene>("MgrScene");
  // The car count is computed from the list by the lambda, so there is no separate counter to keep
  // in step.
  r.Register<game::MgrData>("MgrData")
      .State("_CarDatas", [](const game::MgrData& d) { return static_cast<int>(d._CarDatas.size()); })
      .State("_Incline", &game::MgrData::_Incline);
  r.Register<game::MgrResource>("MgrResource");
  RegisterManagerComponents();
  RegisterRelayComponents();
}

}  // namespace game
