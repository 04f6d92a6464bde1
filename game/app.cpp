/*
 * Builds the game's root object on demand and fills the table through which other code reaches the
 * managers. StartRoot, stored in that table, instantiates the "App" template; the root's Awake
 * then registers itself, applies the overrides, and creates and records the managers in a fixed
 * order. The override list lives outside any root, so it must be set before the first root is made
 * and is applied again to a later one. When the recorded root is destroyed the table is emptied
 * except for its start function, so a new root can still be built.
 */
#include "game/app.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_prefab.h"
#include "game/core/mgr_resource.h"
#include "game/core/services.h"
#include "game/core/timed_calls.h"
#include "game/records/mgr_data.h"

namespace game {

// Holds the answer of the latest CheckFirstRun; until a root has run its Awake it reads false,
// even on a first launch.
bool App::FirstRun = false;

namespace {

// The registered root and the --set overrides for every root made.
struct Root {
  engine::WeakRef<App> app;
  std::vector<std::string> overrides;
};
// A function-local static is built on first use, so the overrides can be stored before any root
// exists.
Root& R() {
  static Root root;
  return root;
}

// Gives the table a plain yes or no: false means the template could not be turned into a root, and
// the managers stay absent.
bool StartRoot() { return App::MgrConfig() != nullptr; }

// The manager already on the root or an active child of it, or a new child named after it.
template <typename T>
T* CreateMgr(engine::GameObject* parent, const char* name) {
  // The search goes by type, so a manager authored into the template is kept whatever its object
  // is called; `name` matters only for a new object.
  if (T* existing = parent->GetComponentInChildren<T>()) return existing;
  engine::GameObject* object = engine::GameObject::Create(name);
  T* manager = object->AddComponent<T>();
  object->transform().SetParent(&parent->transform(), false);
  return manager;
}

}  // namespace

// A failed attempt is not remembered: each later call loads the template again and logs the error
// again. Callers must be ready for null.
App* App::MgrConfig() {
  if (App* app = R().app.Get()) return app;
  auto prefab = engine::Resources::Load<engine::Prefab>("App");
  if (!prefab || !prefab->root) {
    engine::Log::Error("The root template \"App\" is missing; the game cannot start its managers.");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  copy->SetName("App");
  App* app = copy->GetComponent<App>();
  if (!app) {
    engine::Log::Error("The root template \"App\" carries no App behaviour.");
    return nullptr;
  }
  R().app = app;
  return app;
}

// Only the root recorded in the table may empty it. A rejected second root never wrote itself
// there, so its removal leaves the live managers reachable. The fresh table keeps StartRoot,
// without which no later manager call could build another root.
void App::OnDestroy() {
  ManagerTable& table = Mgr::Table();
  if (table.root.Get() == this) table = ManagerTable{.startRoot = StartRoot};
}

// Replaces the whole list and changes no existing root; the values take effect in the next Awake.
void App::SetSettingOverrides(std::vector<std::string> overrides) { R().overrides = std::move(overrides); }

void App::Awake() {
  // The comparison with `this` lets a root that is already registered carry on with its own setup.
  if (App* registered = R().app.Get(); registered && registered != this) {
    // A second root placed in a scene: the registered root keeps its managers and the
    // current car. The copy goes, so that nothing it carries (its own car store) runs.
    engine::Log::Warning("A second root \"" + gameObject()->Path() + "\" is ignored and removed; the registered one stays.");
    engine::Destroy(gameObject());
    return;
  }
  // Registration comes before InitMgr because a manager may ask for the root while it is being
  // made; finding none, MgrConfig would instantiate a second one.
  if (!R().app) R().app = this;
  ManagerTable& table = Mgr::Table();
  table.root = this;
  table.settings = this;
  engine::Engine::Current().DontDestroyOnLoad(gameObject());
  // Runs before the plugins and managers are made, so that they already see the overridden
  // settings.
  ApplySettingOverrides();
  InitPlugins();
  InitMgr();
  // Has to follow InitMgr, which finds the data manager that owns the current car.
  ApplyCarOverrides();
  InitFPS();
  CheckFirstRun();
}

// The gesture prefab is optional; with none set on the template nothing is created.
void App::InitPlugins() {
  if (fingerGesture_) engine::Instantiate(*fingerGesture_);
}

void App::InitMgr() {
  engine::GameObject* root = gameObject();
  ManagerTable& table = Mgr::Table();
  // The data manager is looked up by child name and never created here. Without that child the
  // entry stays as it was and ApplyCarOverrides has nothing to work on.
  if (engine::Transform* data = root->transform().Find("MgrData"))
    table.data = data->gameObject()->GetComponent<game::MgrData>();
  // Each is stored as soon as it exists: a later one may reach an earlier one while it is made.
  table.tool = CreateMgr<game::TimedCalls>(root, "MgrTool");
  table.resource = CreateMgr<game::MgrResource>(root, "MgrResource");
  table.bundle = CreateMgr<game::MgrBundle>(root, "MgrBundle");
  table.audio = CreateMgr<game::MgrAudio>(root, "MgrAudio");
  table.prefab = CreateMgr<game::MgrPrefab>(root, "MgrPrefab");
  table.level = CreateMgr<game::MgrLevel>(root, "MgrLevel");
}

// Asks for 60 frames per second on the two phone platforms only; elsewhere the target is left
// alone.
void App::InitFPS() {
  auto platform = engine::Application::platform();
  if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhone)
    engine::Application::SetTargetFrameRate(60);
}

// The presence of the key decides, not its text. A second root made in the same run finds the key
// written by the first and turns FirstRun back to false.
void App::CheckFirstRun() {
  engine::Preferences& prefs = PreferenceStore();
  if (!prefs.HasKey("FirstRun")) {
    FirstRun = true;
    prefs.SetString("FirstRun", "false");
  } else {
    FirstRun = false;
  }
}

void App::ApplySettingOverrides() {
  // --set _AssetType=Bundle: the value is read as JSON when it parses, else as a text.
  const engine::TypeInfo* type = engine::Registry::Instance().Find(typeid(App));
  // Supplies what a field reader may ask for while parsing: assets are loaded by name from the
  // resources, while references to scene objects resolve to nothing.
  struct NoFile final : engine::ReadContext {
    engine::GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Asset> LoadAsset(std::type_index kind, const std::string& name, std::string& error) override {
      return engine::Resources::Load(kind, name, error);
    }
  } context;
  for (const std::string& o : R().overrides) {
    // Splits at the first '=', so a value such as an address with a query may itself contain '='.
    size_t eq = o.find('=');
    std::string field = o.substr(0, eq), text = o.substr(eq + 1);
    if (field.rfind("_Car.", 0) == 0) continue;  // the current car's: after the managers exist
    const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
    if (!info || !info->serialized) {
      engine::Log::Warning("--set " + o + ": the root has no setting \"" + field + "\"");
      continue;
    }
    // With exceptions switched off, text that is not JSON gives a discarded value instead of
    // throwing. "_AppID=12" yields the number 12, while "_AssetType=Bundle" falls back to the
    // string "Bundle".
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    std::string error = info->read(*this, value, context);
    // Text that happens to be valid JSON may be meant for a string field: if the number 12 is
    // refused, the same characters are tried again as "12".
    if (!error.empty() && !value.is_string()) error = info->read(*this, nlohmann::json(text), context);
    if (!error.empty()) engine::Log::Warning("--set " + o + ": " + error);
  }
}

// Writes straight into the current car's fields, bypassing the registry; with no data manager or
// no car it returns without a warning.
void App::ApplyCarOverrides() {
  game::MgrData* data = Mgr::Table().data.Get();
  if (!data || !data->car_) return;
  game::CarData& car = *data->car_;
  const std::pair<const char*, int32_t*> fields[] = {{"_ID", &car.id_},
                                                     {"_LeftWheelID", &car.leftWheelID_},
                                                     {"_RightWheelID", &car.rightWheelID_},
                                                     {"_TopLightID", &car.topLightID_},
                                                     {"_Badges", &car.badges_}};
  for (const std::string& o : R().overrides) {
    if (o.rfind("_Car.", 0) != 0) continue;
    const size_t eq = o.find('=');
    // Skips the five characters of "_Car.". In "_Car._ID=2" the '=' is at index 8, so three
    // characters are taken and the field is "_ID".
    const std::string field = o.substr(5, eq == std::string::npos ? std::string::npos : eq - 5);
    const std::string text = eq == std::string::npos ? "" : o.substr(eq + 1);
    int32_t* target = nullptr;
    for (const auto& [name, member] : fields)
      if (field == name) target = member;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number from -1 to 1000: "2x" stops at 'x' and is refused. Empty
    // text needs its own test because strtol leaves `end` on the terminator there too. A refused
    // entry leaves the car unchanged.
    if (!target || text.empty() || *end != '\0' || value < -1 || value > 1000) {
      engine::Log::Warning("--set " + o + ": the current car has no whole-number setting \"" + field + "\" taking that value");
      continue;
    }
    *target = static_cast<int32_t>(value);
  }
}

namespace {

// A setting, read and written as a field of the root that carries it.
template <typename V>
V App::*Setting(V AppSettings::*member) {
  return member;
}

}  // namespace

// The names given here are also the ones ApplySettingOverrides looks up, so renaming one changes
// what --set accepts.
void RegisterAppComponents() {
  // From now on, the first call for a manager builds the root.
  Mgr::Table().startRoot = StartRoot;
  auto& r = engine::Registry::Instance();
  r.Register<App>("App")
      .Field("_FingerGesture", Setting(&AppSettings::fingerGesture_))
      .Enum("_ExportType", Setting(&AppSettings::exportType_), kExportTypeNames)
      .Enum("_AssetType", Setting(&AppSettings::assetType_), kAssetTypeNames)
      .Field("_AppID", Setting(&AppSettings::appID_))
      .Field("_RateUrlApplePay", Setting(&AppSettings::rateUrlApplePay_))
      .Field("_RateUrlGoogleFree", Setting(&AppSettings::rateUrlGoogleFree_))
      .Field("_RateUrlAmazonFree", Setting(&AppSettings::rateUrlAmazonFree_))
      .Field("_RateUrlHuaWeiFree", Setting(&AppSettings::rateUrlHuaWeiFree_))
      .Field("_RateUrlGooglePaid", Setting(&AppSettings::rateUrlGooglePaid_))
      .Field("_RateUrlAmazonPaid", Setting(&AppSettings::rateUrlAmazonPaid_))
      .Field("_RateUrlHuaWeiPaid", Setting(&AppSettings::rateUrlHuaWeiPaid_))
      .Field("_AdUrlGoogle", Setting(&AppSettings::adUrlGoogle_))
      .Field("_AdUrlHuaWei", Setting(&AppSettings::adUrlHuaWei_))
      .Field("_AdUrlAppleCN", Setting(&AppSettings::adUrlAppleCN_))
      .Field("_AdUrlApple", Setting(&AppSettings::adUrlApple_))
      .Field("_CountryCode", Setting(&AppSettings::countryCode_))
      .Field("_AdUrlRoot", Setting(&AppSettings::adUrlRoot_));
}

}  // namespace game
