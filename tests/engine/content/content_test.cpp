// Content: reading templates and scenes, copying templates, loading scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/content/validate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/test_components.h"

using namespace engine;
using test::TestCarModel;
using test::TestWheel;
using ::testing::HasSubstr;

namespace {

const std::string kFixture = std::string(TOYCAR_TEST_DIR) + "/fixtures/content";
constexpr float kFrame = 1.0f / 60.0f;

struct ContentFixture : ::testing::Test {
  ContentFixture() {
    test::RegisterTestComponents();
    Content::RegisterTemplateKind();
    Resources::SetRoot(kFixture);
    Log::SetEcho(false);
  }
  ~ContentFixture() override {
    Resources::Reset();
    Log::SetEcho(true);
  }
  Engine engine;
};

// Every fault reads as one message naming the file and the object.
struct FaultCase {
  const char* what;
  const char* json;
  const char* message;
};

class ContentFaults : public ContentFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, GiveOneClearMessage) {
  const FaultCase& c = GetParam();
  std::vector<ContentError> errors;
  auto doc = Content::Parse("resources/Prefabs/Bad.json", c.json, errors);
  if (doc) Content::LoadTemplate("resources/Prefabs/Bad.json", *doc, errors);
  ASSERT_EQ(errors.size(), 1u) << c.what;
  EXPECT_THAT(errors[0].Text(), HasSubstr("resources/Prefabs/Bad.json")) << c.what;
  EXPECT_THAT(errors[0].Text(), HasSubstr(c.message)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentFaults,
    ::testing::Values(
        FaultCase{"bad JSON", "{\n  \"name\": \"Car\",\n  \"tag\" \"Car\"\n}", "bad JSON at line 3"},
        FaultCase{"unknown component", R"({"name":"Car","components":[{"type":"Rocket"}]})",
                  "Car: unknown component type \"Rocket\""},
        FaultCase{"unknown field", R"({"name":"Car","components":[{"type":"TestWheel","_Sped":2}]})",
                  "Car: TestWheel: unknown field \"_Sped\""},
        FaultCase{"dangling reference",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_LeftWheel":"Wheel X"}]})",
                  "TestCarModel._LeftWheel: no object at path \"Wheel X\" in this file"},
        FaultCase{"reference to an object without the component",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_RightWheel":"."}]})",
                  "has no component of the field's type"},
        FaultCase{"wrong value type", R"({"name":"Car","components":[{"type":"TestCarModel","_ID":"two"}]})",
                  "TestCarModel._ID: expected a number, found \"two\""},
        FaultCase{"fraction for a whole number", R"({"name":"Car","components":[{"type":"TestCarModel","_ID":2.5}]})",
                  "expected a whole number"},
        FaultCase{"unknown enum value", R"({"name":"Car","components":[{"type":"TestCarModel","_Type":"Laser"}]})",
                  "unknown value \"Laser\" (known: Rocket, Smoke, prop, Toplight)"},
        FaultCase{"run-time state set by content",
                  R"({"name":"Car","components":[{"type":"TestWheel","m_Turns":3}]})", "is run-time state"},
        FaultCase{"unknown object key", R"({"name":"Car","colour":"red"})", "unknown key \"colour\""},
        FaultCase{"missing template", R"({"name":"Car","children":[{"template":"Prefabs/Nope"}]})",
                  "no template \"Prefabs/Nope\""},
        FaultCase{"missing asset in a field",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_Spare":"Prefabs/Nope"}]})",
                  "TestCarModel._Spare: no template"}));

TEST_F(ContentFixture, FieldsReadByTheirExactNames) {
  auto car = Resources::Load<Prefab>("Prefabs/Car");
  ASSERT_TRUE(car);
  auto* model = car->root->GetComponent<TestCarModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->_ID, 2);
  EXPECT_EQ(model->_Name, "beetle");
  EXPECT_TRUE(model->_Roof);
  EXPECT_EQ(model->_Type, TestCarModel::Kind::Smoke);
  EXPECT_EQ(model->_GCenter, (Vec2{0, -0.25f}));
  EXPECT_NEAR(model->_Tint.r, 1.0f, 1e-6);
  EXPECT_NEAR(model->_Tint.g, 0x5A / 255.0f, 1e-6);
  EXPECT_EQ(model->_LeftWheel->name(), "Wheel L");
  EXPECT_FLOAT_EQ(model->_LeftWheel->GetComponent<TestWheel>()->_Speed, 2.5f);
  EXPECT_EQ(model->_RightWheel->gameObject()->name(), "Wheel R");
  ASSERT_EQ(model->_Slots.size(), 2u);
  EXPECT_EQ(model->_Slots[1]->Path(), "Car/Body/Slot B");
  EXPECT_EQ(model->_Self.Get(), car->root.get());
  EXPECT_EQ(model->awakeCount, 0) << "templates never wake";
}

// Layer names in a mask mean the layers the running game gave those names, whichever
// scene named them first; a number is taken as the mask itself.
TEST_F(ContentFixture, LayerMasksReadLayerNamesOrANumber) {
  const int paint = engine.NameToLayer("Paint");  // named before the mask's other layer
  std::vector<ContentError> errors;
  auto doc = Content::Parse("resources/Prefabs/Masked.json",
                            R"({"name":"Car","components":[{"type":"TestCarModel","_Mask":["CarBody","Paint"]}],
                                "children":[{"name":"Plain","components":[{"type":"TestCarModel","_Mask":5}]}]})",
                            errors);
  ASSERT_TRUE(doc);
  auto root = Content::LoadTemplate("resources/Prefabs/Masked.json", *doc, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].Text();
  ASSERT_TRUE(root);
  const int carBody = engine.NameToLayer("CarBody");
  EXPECT_NE(carBody, paint);
  EXPECT_EQ(root->GetComponent<TestCarModel>()->_Mask, (1 << carBody) | (1 << paint));
  EXPECT_EQ(root->transform().GetChild(0)->gameObject()->GetComponent<TestCarModel>()->_Mask, 5);

  doc = Content::Parse("resources/Prefabs/Bad.json",
                       R"({"name":"Car","components":[{"type":"TestCarModel","_Mask":"CarBody"}]})", errors);
  ASSERT_TRUE(doc);
  Content::LoadTemplate("resources/Prefabs/Bad.json", *doc, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text(), HasSubstr("a number or a list of layer names"));
}

TEST_F(ContentFixture, CopiesRemapReferencesIntoTheCopy) {
  auto car = Resources::Load<Prefab>("Prefabs/Car");
  GameObject* outside = GameObject::Create("Garage");
  car->root->GetComponent<TestCarModel>()->_Slots.push_back(outside);  // a reference out of the tree

  GameObject* a = Instantiate(*car, {1, 0, 0}, {});
  GameObject* b = Instantiate(*car);
  auto* ma = a->GetComponent<TestCarModel>();
  auto* mb = b->GetComponent<TestCarModel>();
  EXPECT_EQ(ma->awakeCount, 1);
  EXPECT_EQ(ma->_LeftWheel.Get(), a->transform().Find("Wheel L")->gameObject());
  EXPECT_EQ(mb->_LeftWheel.Get(), b->transform().Find("Wheel L")->gameObject());
  EXPECT_EQ(ma->_RightWheel.Get(), a->transform().Find("Wheel R")->gameObject()->GetComponent<TestWheel>());
  EXPECT_EQ(ma->_Self.Get(), a);
  EXPECT_EQ(ma->_Slots[0]->Path(), "Car/Body/Slot A");
  EXPECT_EQ(ma->_Slots[0].Get(), a->transform().Find("Body/Slot A")->gameObject());
  EXPECT_EQ(ma->_Slots[2].Get(), outside) << "references out of the copied tree keep their target";
  EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(a->tag(), "Car");

  // A copy of a live copy remaps onto the new one as well.
  GameObject* c = Instantiate(*a);
  EXPECT_EQ(c->GetComponent<TestCarModel>()->_Self.Get(), c);
}

TEST_F(ContentFixture, TemplatesInsideTemplatesTakeOverrides) {
  auto showroom = Resources::Load<Prefab>("Prefabs/Showroom");
  ASSERT_TRUE(showroom);
  GameObject* room = Instantiate(*showroom);
  GameObject* red = room->transform().Find("Red Car")->gameObject();
  EXPECT_EQ(red->GetComponent<TestCarModel>()->_ID, 3);
  EXPECT_EQ(red->GetComponent<TestCarModel>()->_Name, "beetle");
  EXPECT_FLOAT_EQ(red->transform().Find("Wheel L")->gameObject()->GetComponent<TestWheel>()->_Speed, 9.0f);
  EXPECT_EQ(red->transform().localPosition(), (Vec3{3, 0, 0}));
  auto* roomModel = room->GetComponent<TestCarModel>();
  EXPECT_EQ(roomModel->_LeftWheel.Get(), red->transform().Find("Wheel L")->gameObject());
  EXPECT_EQ(roomModel->_Spare, Resources::Load<Prefab>("Prefabs/Car")) << "one shared template asset";
}

TEST_F(ContentFixture, UnusedAssetsAreFreedUsedOnesKept) {
  Resources::UnloadUnusedAssets();
  {
    auto showroom = Resources::Load<Prefab>("Prefabs/Showroom");
    EXPECT_EQ(Resources::CachedCount(), 2) << "the showroom holds the car template through a field";
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
  }
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2) << "freeing the showroom lets go of the car as well";
  EXPECT_EQ(Resources::CachedCount(), 0);
}

TEST_F(ContentFixture, ATemplateThatContainsItselfIsRefused) {
  struct SelfSource final : ContentSource {
    std::optional<std::string> Read(const std::string& path) const override {
      if (path == "resources/Loop.json") return R"({"name":"Loop","children":[{"template":"Loop"}]})";
      return std::nullopt;
    }
    bool Exists(const std::string& path) const override { return Read(path).has_value(); }
  };
  Resources::AddSource(std::make_shared<SelfSource>());
  std::vector<std::string> warnings;
  int token = Log::Subscribe([&](LogLevel, const std::string& text) { warnings.push_back(text); });
  auto loop = Resources::Load<Prefab>("Loop");
  Log::Unsubscribe(token);
  ASSERT_TRUE(loop) << "the rest of the template stays usable";
  EXPECT_EQ(loop->root->children().size(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("resources/Loop.json: the template contains a copy of itself"));
}

TEST_F(ContentFixture, SceneLoadsByNameAndReplacesTheOldOne) {
  std::vector<std::string> loaded;
  engine.sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
  auto& scenes = SceneManager::Get();
  ASSERT_NE(scenes.LoadSceneNow("title"), nullptr);
  WeakRef<GameObject> title = GameObject::Find("Title/Play");
  ASSERT_TRUE(title);

  scenes.LoadScene("garage");
  EXPECT_EQ(engine.activeScene().name(), "title") << "a plain load waits for the end of the frame";
  engine.Frame(kFrame);
  EXPECT_EQ(engine.activeScene().name(), "garage");
  EXPECT_FALSE(title);
  EXPECT_EQ(loaded, (std::vector<std::string>{"title", "garage"}));
  auto* wall = GameObject::Find("Wall")->GetComponent<TestCarModel>();
  EXPECT_EQ(wall->_LeftWheel.Get(), GameObject::Find("Parked/Wheel L"));
  EXPECT_EQ(wall->awakeCount, 1);

  EXPECT_EQ(scenes.LoadSceneNow("nowhere"), nullptr);
  EXPECT_EQ(engine.activeScene().name(), "garage");
}

TEST_F(ContentFixture, BackgroundLoadHoldsActivationAtNinetyPercent) {
  auto& scenes = SceneManager::Get();
  scenes.LoadSceneNow("title");
  auto op = scenes.LoadSceneAsync("garage");
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed = [&](AsyncOperation&) { ++completed; };
  // Parsing runs on another thread: give it real time, frame by frame.
  for (int i = 0; i < 5000 && op->progress < 0.9f; ++i) {
    engine.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.activeScene().name(), "title");
  EXPECT_NE(GameObject::Find("Title"), nullptr);

  op->allowSceneActivation = true;
  engine.Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.activeScene().name(), "garage");
  EXPECT_EQ(GameObject::Find("Title"), nullptr);
}

TEST_F(ContentFixture, BackgroundLoadOfAMissingSceneFailsWithoutHarm) {
  auto& scenes = SceneManager::Get();
  scenes.LoadSceneNow("title");
  auto op = scenes.LoadSceneAsync("nowhere");
  engine.Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(engine.activeScene().name(), "title");
}

TEST_F(ContentFixture, TheFixtureFolderValidates) {
  auto errors = Content::Validate(kFixture);
  for (auto& e : errors) ADD_FAILURE() << e.Text();
}

}  // namespace

namespace {

TEST(Registry, RegisteringATypeAgainReplacesItsFieldsInsteadOfListingThemTwice) {
  test::RegisterTestComponents();
  const engine::TypeInfo* type = engine::Registry::Instance().Find("TestCarModel");
  ASSERT_NE(type, nullptr);
  size_t once = type->AllFields().size();
  test::RegisterTestComponents();
  EXPECT_EQ(type->AllFields().size(), once);
  EXPECT_EQ(engine::Registry::Instance().Find("TestCarModel"), type);
}

}  // namespace
