// Content: reading templates and scenes, copying templates, loading scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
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

// TOYCAR_TEST_DIR comes from the build, so the tests find their files from any working directory.
const std::string kFixture = std::string(TOYCAR_TEST_DIR) + "/fixtures/content";
constexpr float kFrame = 1.0f / 60.0f;

// Puts the shared registry, resources and log into a known state for each test and hands resources
// and log back afterwards. The destructor body runs before the engine member is destroyed, so
// Resources is reset while the engine is still alive.
struct ContentFixture : ::testing::Test {
  ContentFixture() {
    test::RegisterTestComponents();
    Content::RegisterTemplateKind();
    Resources::SetRoot(kFixture);
    // Many tests cause warnings on purpose. Echo off keeps them out of the output, while
    // subscribers still receive them.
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
  // `what` names the case in a failure, and `message` need only be a part of the error's text.
  const char* what;
  const char* json;
  const char* message;
};

class ContentFaults : public ContentFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, GiveOneClearMessage) {
  const FaultCase& c = GetParam();
  // Both stages add to the same list, so the count of one also rules out a fault that is reported
  // by the parser and then again by the loader.
  std::vector<ContentError> errors;
  auto doc = Content::Parse("resources/Prefabs/Bad.json", c.json, errors);
  // Text that is not JSON gives no document, and its parse error must then be the only one.
  if (doc) Content::LoadTemplate("resources/Prefabs/Bad.json", *doc, errors);
  // An assertion rather than an expectation, because the lines below read the first error and
  // would go past the end of an empty list.
  ASSERT_EQ(errors.size(), 1u) << c.what;
  EXPECT_THAT(errors[0].Text(), HasSubstr("resources/Prefabs/Bad.json")) << c.what;
  EXPECT_THAT(errors[0].Text(), HasSubstr(c.message)) << c.what;
}

// The number cases sit just where a careless conversion would hide the fault. 4294967296 is 2^32
// and 1099511627776 is 2^40, both of which become 0 when cut to 32 bits; 3000000000 is above the
// signed limit of 2147483647; 1e39 fits a double but not a float, which ends near 3.4e38; 1e400
// does not even fit a double, so the parser itself refuses it. In the first case the missing colon
// is on the third line of the text.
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
                  "TestCarModel._Spare: no template"},
        // Valid JSON of the wrong shape, at each level of a file.
        FaultCase{"a name that is a number", R"({"name":5})", "name: expected a text, found 5"},
        FaultCase{"a child's name that is a list", R"({"name":"Car","children":[{"name":[1]}]})",
                  "Car: name: expected a text, found [1]"},
        FaultCase{"a child that is a number", R"({"name":"Car","children":[7]})", "Car: expected an object, found 7"},
        FaultCase{"children that are not a list", R"({"name":"Car","children":{"a":1}})",
                  "Car: \"children\" must be a list"},
        FaultCase{"a component that is a text", R"({"name":"Car","components":["TestWheel"]})",
                  "Car: a component needs a \"type\" text"},
        FaultCase{"a component type that is a number", R"({"name":"Car","components":[{"type":3}]})",
                  "Car: a component needs a \"type\" text"},
        FaultCase{"overrides that are a list", R"({"name":"Car","set":[1]})", "Car: \"set\" must map object paths"},
        FaultCase{"a template name that is a number", R"({"name":"Car","children":[{"template":1}]})",
                  "Car/GameObject: expected a template name, found 1"},
        FaultCase{"a reference that is a number",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_LeftWheel":4}]})",
                  "TestCarModel._LeftWheel: expected an object path, found 4"},
        FaultCase{"an asset name that is an object",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_Spare":{}}]})",
                  "TestCarModel._Spare: expected a name, found {}"},
        // Numbers beyond what the fields hold.
        FaultCase{"a number beyond a double", R"({"name":"Car","components":[{"type":"TestWheel","_Speed":1e400}]})",
                  "bad JSON: number overflow parsing '1e400'"},
        FaultCase{"a number beyond a float", R"({"name":"Car","components":[{"type":"TestWheel","_Speed":-1e300}]})",
                  "TestWheel._Speed: the number -1e+300 is out of range"},
        FaultCase{"a whole number beyond 32 bits",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_ID":3000000000}]})",
                  "TestCarModel._ID: the number 3000000000 is out of range"},
        FaultCase{"a whole number beyond 64 bits",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_ID":18446744073709551615}]})",
                  "TestCarModel._ID: the number 18446744073709551615 is out of range"},
        FaultCase{"a whole number written as a large fraction",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_ID":1e20}]})",
                  "TestCarModel._ID: the number 1e+20 is out of range"},
        FaultCase{"an enumeration number beyond 32 bits",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_Type":4294967296}]})",
                  "TestCarModel._Type: the number 4294967296 is out of range"},
        FaultCase{"a layer mask beyond 32 bits",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_Mask":1099511627776}]})",
                  "TestCarModel._Mask: the number 1099511627776 is out of range"},
        FaultCase{"a vector element beyond a float",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_GCenter":[0,1e39]}]})",
                  "TestCarModel._GCenter: the number 1e+39 is out of range"},
        FaultCase{"a colour element beyond a float",
                  R"({"name":"Car","components":[{"type":"TestCarModel","_Tint":[1e39,0,0]}]})",
                  "TestCarModel._Tint: the number 1e+39 is out of range"},
        FaultCase{"a position beyond a float", R"({"name":"Car","position":[1e39,0]})",
                  "Car: position: the number 1e+39 is out of range"},
        FaultCase{"a rotation beyond a float", R"({"name":"Car","rotation":-1e39})",
                  "Car: rotation: the number -1e+39 is out of range"},
        FaultCase{"a rotation element beyond a float", R"({"name":"Car","rotation":[0,0,1e39]})",
                  "Car: rotation: the number 1e+39 is out of range"},
        FaultCase{"a scale beyond a float", R"({"name":"Car","scale":1e39})",
                  "Car: scale: the number 1e+39 is out of range"},
        FaultCase{"a layer number beyond 32 bits", R"({"name":"Car","layer":4294967296})",
                  "Car: layer: expected a layer name or a number 0 to 31"},
        // Files that are not JSON at all.
        FaultCase{"an empty file", "", "bad JSON at line 1, column 1"},
        FaultCase{"binary bytes", "\x89PNG\r\n\x1a\n\x01\xff", "bad JSON at line 1"}));

TEST_F(ContentFixture, FieldsReadByTheirExactNames) {
  auto car = Resources::Load<Prefab>("Prefabs/Car");
  ASSERT_TRUE(car);
  // Read straight from the template's root; no copy is made, which is why the awake count at the
  // end can stay 0.
  auto* model = car->root->GetComponent<TestCarModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->id_, 2);
  EXPECT_EQ(model->name_, "beetle");
  EXPECT_TRUE(model->roof_);
  EXPECT_EQ(model->type_, TestCarModel::Kind::Smoke);
  EXPECT_EQ(model->gCenter_, (Vec2{0, -0.25f}));
  EXPECT_NEAR(model->tint_.r, 1.0f, 1e-6);
  // The file's colour comes down to bytes, so green is 0x5A = 90 of 255, about 0.353, and is
  // compared with a small tolerance.
  EXPECT_NEAR(model->tint_.g, 0x5A / 255.0f, 1e-6);
  EXPECT_EQ(model->leftWheel_->name(), "Wheel L");
  // The left wheel is a reference to an object, from which the component is fetched; the right one
  // refers to the component itself and leads back to its object.
  EXPECT_FLOAT_EQ(model->leftWheel_->GetComponent<TestWheel>()->speed_, 2.5f);
  EXPECT_EQ(model->rightWheel_->gameObject()->name(), "Wheel R");
  ASSERT_EQ(model->slots_.size(), 2u);
  // The path runs from the template's root, so it proves which Slot B is meant.
  EXPECT_EQ(model->slots_[1]->Path(), "Car/Body/Slot B");
  EXPECT_EQ(model->self_.Get(), car->root.get());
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
  // Asked after the load, this returns the number the load gave the name; asked before, it would
  // have fixed the number itself.
  const int carBody = engine.NameToLayer("CarBody");
  EXPECT_NE(carBody, paint);
  // Each name sets the bit of its layer's number: layers 8 and 9, for example, would give 256 |
  // 512 = 768.
  EXPECT_EQ(root->GetComponent<TestCarModel>()->mask_, (1 << carBody) | (1 << paint));
  // The number 5 is used as it is, bits 0 and 2, without any look-up of names.
  EXPECT_EQ(root->transform().GetChild(0)->gameObject()->GetComponent<TestCarModel>()->mask_, 5);

  // The list of errors is known to be empty here, so the count of one below belongs to this
  // document alone.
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
  // Added to the template itself after its two own slots, so each copy made from it carries this
  // object as slots_[2].
  car->root->GetComponent<TestCarModel>()->slots_.push_back(outside);  // a reference out of the tree

  // The two copies are made one after the other from one template, to show that neither ends up
  // pointing into the template or into the other copy.
  GameObject* a = Instantiate(*car, {1, 0, 0}, {});
  GameObject* b = Instantiate(*car);
  auto* ma = a->GetComponent<TestCarModel>();
  auto* mb = b->GetComponent<TestCarModel>();
  EXPECT_EQ(ma->awakeCount, 1);
  EXPECT_EQ(ma->leftWheel_.Get(), a->transform().Find("Wheel L")->gameObject());
  EXPECT_EQ(mb->leftWheel_.Get(), b->transform().Find("Wheel L")->gameObject());
  // A reference to a component must land on the component of the copied wheel, not merely on some
  // object of the same name.
  EXPECT_EQ(ma->rightWheel_.Get(), a->transform().Find("Wheel R")->gameObject()->GetComponent<TestWheel>());
  EXPECT_EQ(ma->self_.Get(), a);
  EXPECT_EQ(ma->slots_[0]->Path(), "Car/Body/Slot A");
  // The path alone proves little, since it reads the same in the template and in every copy;
  // comparing the pointers shows that the slot is the one inside this copy.
  EXPECT_EQ(ma->slots_[0].Get(), a->transform().Find("Body/Slot A")->gameObject());
  EXPECT_EQ(ma->slots_[2].Get(), outside) << "references out of the copied tree keep their target";
  EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(a->tag(), "Car");

  // A copy of a live copy remaps onto the new one as well.
  GameObject* c = Instantiate(*a);
  EXPECT_EQ(c->GetComponent<TestCarModel>()->self_.Get(), c);
}

TEST_F(ContentFixture, TemplatesInsideTemplatesTakeOverrides) {
  auto showroom = Resources::Load<Prefab>("Prefabs/Showroom");
  ASSERT_TRUE(showroom);
  GameObject* room = Instantiate(*showroom);
  GameObject* red = room->transform().Find("Red Car")->gameObject();
  // The showroom changes the id from the car template's 2 to 3, while the name it does not mention
  // stays as the template has it.
  EXPECT_EQ(red->GetComponent<TestCarModel>()->id_, 3);
  EXPECT_EQ(red->GetComponent<TestCarModel>()->name_, "beetle");
  // An override can reach an object inside the copied template: this wheel has 2.5 in Prefabs/Car.
  EXPECT_FLOAT_EQ(red->transform().Find("Wheel L")->gameObject()->GetComponent<TestWheel>()->speed_, 9.0f);
  EXPECT_EQ(red->transform().localPosition(), (Vec3{3, 0, 0}));
  auto* roomModel = room->GetComponent<TestCarModel>();
  // The room's own reference points into the nested copy, so it can only be resolved once that
  // copy has been made.
  EXPECT_EQ(roomModel->leftWheel_.Get(), red->transform().Find("Wheel L")->gameObject());
  // Compares the assets themselves: the field and a later Load must share one template instead of
  // each reading the file.
  EXPECT_EQ(roomModel->spare_, Resources::Load<Prefab>("Prefabs/Car")) << "one shared template asset";
}

TEST_F(ContentFixture, UnusedAssetsAreFreedUsedOnesKept) {
  // Empties the cache of anything left unused, so that the counts below start from nothing.
  Resources::UnloadUnusedAssets();
  {
    // The braces limit how long the showroom is held. Inside them an unload must free nothing;
    // after them no one outside the cache refers to it.
    auto showroom = Resources::Load<Prefab>("Prefabs/Showroom");
    EXPECT_EQ(Resources::CachedCount(), 2) << "the showroom holds the car template through a field";
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
  }
  // The car is in use until the showroom goes, so one call has to look again after freeing the
  // first to reach 2.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2) << "freeing the showroom lets go of the car as well";
  EXPECT_EQ(Resources::CachedCount(), 0);
}

TEST_F(ContentFixture, ATemplateThatContainsItselfIsRefused) {
  struct SelfSource final : ContentSource {
    std::optional<std::string> Read(const std::string& path) const override {
      // Loop lists itself as its only child, which would go on without end if the reader followed
      // it.
      if (path == "resources/Loop.json") return R"({"name":"Loop","children":[{"template":"Loop"}]})";
      return std::nullopt;
    }
    bool Exists(const std::string& path) const override { return Read(path).has_value(); }
  };
  // Added beside the fixture root, so a test can supply files that do not exist on disk.
  Resources::AddSource(std::make_shared<SelfSource>());
  std::vector<std::string> warnings;
  // The callback writes to a local vector, so it has to be unsubscribed before the test returns.
  int token = Log::Subscribe([&](LogLevel, const std::string& text) { warnings.push_back(text); });
  auto loop = Resources::Load<Prefab>("Loop");
  Log::Unsubscribe(token);
  ASSERT_TRUE(loop) << "the rest of the template stays usable";
  // Only the child that would repeat the template is left out; the root object around it is kept.
  EXPECT_EQ(loop->root->children().size(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("resources/Loop.json: the template contains a copy of itself"));
}

// Files that come from a test instead of the fixture folder.
struct TextSource final : ContentSource {
  std::map<std::string, std::string> files;
  std::optional<std::string> Read(const std::string& path) const override {
    // A path that is not in the map gives no value, which is different from a file with empty
    // text.
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool Exists(const std::string& path) const override { return files.count(path) > 0; }
};

// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels, const std::string& innermost = "") {
  std::string text;
  // The loop only opens objects and leaves each one unclosed. Two levels give
  // {"name":"L0","children":[{"name":"L1" and the code after the loop closes them from the inside
  // out: one brace for the innermost object, then a bracket and a brace for each level above it.
  // `innermost` becomes a child of the last level and so adds its own depth.
  for (int i = 0; i < levels; ++i) {
    text += R"({"name":"L)" + std::to_string(i) + "\"";
    if (i + 1 < levels) text += R"(,"children":[)";
    else if (!innermost.empty()) text += R"(,"children":[)" + innermost + "]";
  }
  text += "}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

std::vector<ContentError> ReadTemplate(const std::string& text) {
  // Collects the errors of parsing and loading together; an empty result means the text was
  // accepted. The loaded tree is dropped at once, as only the errors matter to the callers.
  std::vector<ContentError> errors;
  if (auto doc = Content::Parse("resources/Deep.json", text, errors))
    Content::LoadTemplate("resources/Deep.json", *doc, errors);
  return errors;
}

TEST_F(ContentFixture, DeepNestingIsRefusedLongBeforeTheStackRunsOut) {
  // 1,000 levels, a 26 KB file: refused before anything walks it.
  auto errors = ReadTemplate(NestedObjects(1000));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text(), HasSubstr("resources/Deep.json: nested deeper than"));

  // Within the JSON limit, the object tree has its own.
  EXPECT_TRUE(ReadTemplate(NestedObjects(Content::kMaxObjectDepth)).empty());
  // One level more than allowed. The names count from L0, so the 65th object is L64, the first one
  // too deep and the one the error points at.
  errors = ReadTemplate(NestedObjects(Content::kMaxObjectDepth + 1));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text(), HasSubstr("objects nested deeper than 64 levels"));
  EXPECT_THAT(errors[0].objectPath, ::testing::EndsWith("/L64"));

  // A copy of a template adds its own depth to where it is placed.
  auto source = std::make_shared<TextSource>();
  // Forty levels are fine alone; only the place they are copied to can push them over the limit.
  source->files["resources/Tall.json"] = NestedObjects(40);
  Resources::AddSource(source);
  EXPECT_TRUE(ReadTemplate(NestedObjects(24, R"({"template":"Tall"})")).empty()) << "24 + 40 levels";
  // 25 + 40 = 65, one past the limit, although each of the two files keeps within it.
  errors = ReadTemplate(NestedObjects(25, R"({"template":"Tall"})"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text(), HasSubstr("the copy of the template nests objects deeper than 64 levels"));
}

TEST_F(ContentFixture, TemplatesCopiedInsideEachOtherStopAtALimit) {
  // Each template is a copy of the next: the tree stays flat, but every copy reads a file
  // inside the reading of the one before.
  auto source = std::make_shared<TextSource>();
  // Chain0 copies Chain1 and so on up to Chain39, which copies Chain40, the only one with an
  // object of its own: 41 files inside each other.
  for (int i = 0; i < 40; ++i)
    source->files["resources/Chain" + std::to_string(i) + ".json"] =
        R"({"template":"Chain)" + std::to_string(i + 1) + "\"}";
  source->files["resources/Chain40.json"] = R"({"name":"End"})";
  // Enters the chain near its end: Short0 and Chain30 to Chain40 are 12 files, under the limit of
  // 16.
  source->files["resources/Short0.json"] = R"({"template":"Chain30"})";
  Resources::AddSource(source);
  std::vector<std::string> warnings;
  int token = Log::Subscribe([&](LogLevel, const std::string& text) { warnings.push_back(text); });
  EXPECT_TRUE(Resources::Load<Prefab>("Short0")) << "twelve files deep is fine";
  // Nothing is left to keep here, since the root object itself is the copy that failed; in a
  // template with a faulty child the root would remain. Even without the part that Short0 has
  // already read, Chain0 to Chain29 are 30 files.
  EXPECT_FALSE(Resources::Load<Prefab>("Chain0"));
  Log::Unsubscribe(token);
  // The failure may be reported by more than one file of the chain, so it is enough that one of
  // the warnings names the limit.
  bool named = false;
  for (auto& w : warnings)
    named |= w.find("templates copied inside each other deeper than 16 levels") != std::string::npos;
  EXPECT_TRUE(named) << ::testing::PrintToString(warnings);
}

TEST_F(ContentFixture, OversizedFilesAreRefusedBeforeParsing) {
  // Spaces between brackets are valid JSON, so the size is the only fault. The limit is 8388608
  // bytes, and the two brackets bring the text to the 8388610 in the message.
  std::string big = "[" + std::string(Content::kMaxFileBytes, ' ') + "]";
  std::vector<ContentError> errors;
  EXPECT_FALSE(Content::Parse("scenes/big.json", big, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text(), HasSubstr("scenes/big.json: 8388610 bytes, over the limit"));
}

TEST_F(ContentFixture, LooseContentFilesAreReadUnderTheContentLimit) {
  // The random number keeps runs that happen at the same time out of each other's folders.
  const auto root = std::filesystem::temp_directory_path() / ("toycar-loose-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(root / "resources");
  std::ofstream(root / "resources/Small.json", std::ios::binary) << R"({"name":"Small"})";
  // Sparse: the size is what counts, and nothing that large is written or read.
  std::ofstream(root / "resources/Huge.json", std::ios::binary).put('{');
  // One byte over the limit, the smallest size that has to be refused.
  std::filesystem::resize_file(root / "resources/Huge.json", Resources::kMaxContentFileBytes + 1);
  // A folder with the name of a content file, which must not count as an existing file.
  std::filesystem::create_directories(root / "resources/Folder.json");
  // Replaces the fixture's root for this test; the fixture's destructor resets it.
  Resources::SetRoot(root.string());
  std::vector<std::string> warnings;
  int token = Log::Subscribe([&](LogLevel, const std::string& text) { warnings.push_back(text); });

  EXPECT_EQ(Resources::ReadFile("resources/Small.json"), R"({"name":"Small"})");
  EXPECT_TRUE(Resources::FileExists("resources/Small.json"));
  EXPECT_FALSE(Resources::ReadFile("resources/Missing.json"));
  EXPECT_FALSE(Resources::FileExists("resources/Missing.json"));
  EXPECT_TRUE(warnings.empty()) << "a missing file is no fault: every source is asked";
  EXPECT_FALSE(Resources::FileExists("resources/Folder.json"));
  // The path climbs out of the root and straight back in to a file that exists, so it is the ".."
  // that is refused and not the place where the path ends.
  EXPECT_FALSE(Resources::FileExists("../" + root.filename().string() + "/resources/Small.json"));

  EXPECT_FALSE(Resources::ReadFile("resources/Huge.json"));
  // Guards the call to back() below, which must not be made on an empty list.
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("resources/Huge.json: " + std::to_string(Resources::kMaxContentFileBytes + 1) +
                                         " bytes, over the limit of a content file"));
  Log::Unsubscribe(token);
  std::filesystem::remove_all(root);
}

TEST_F(ContentFixture, AFileThatIsNoSceneLoadsNoScene) {
  auto source = std::make_shared<TextSource>();
  // Valid JSON, but a list where a scene needs an object.
  source->files["scenes/list.json"] = "[1, 2]";
  source->files["scenes/named.json"] = R"({"scene":"named","objects":[{"name":5}]})";
  Resources::AddSource(source);
  auto& scenes = SceneManager::Get();
  // A good scene is made active first, so that there is something to lose when the bad load fails.
  ASSERT_NE(scenes.LoadSceneNow("title"), nullptr);
  EXPECT_EQ(scenes.LoadSceneNow("list"), nullptr) << "not an empty scene in its place";
  EXPECT_EQ(engine.activeScene().name(), "title");
  // The same failure through the delayed load: the call returns an operation, and the frame that
  // would have switched scenes marks it both done and failed.
  auto op = scenes.LoadScene("list");
  engine.Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  // A scene with a fault in one object loads the rest, the fault logged.
  ASSERT_NE(scenes.LoadSceneNow("named"), nullptr);
  // The object's name was a number and could not be used, so it is found under the default name.
  EXPECT_NE(GameObject::Find("GameObject"), nullptr);
}

TEST_F(ContentFixture, SceneLoadsByNameAndReplacesTheOldOne) {
  std::vector<std::string> loaded;
  // Collects the names in the order the scenes arrive, for both ways of loading.
  engine.sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
  auto& scenes = SceneManager::Get();
  ASSERT_NE(scenes.LoadSceneNow("title"), nullptr);
  // A weak reference empties itself when its object is destroyed, so it can be tested after the
  // scene is gone, where a plain pointer would dangle.
  WeakRef<GameObject> title = GameObject::Find("Title/Play");
  ASSERT_TRUE(title);

  scenes.LoadScene("garage");
  EXPECT_EQ(engine.activeScene().name(), "title") << "a plain load waits for the end of the frame";
  engine.Frame(kFrame);
  EXPECT_EQ(engine.activeScene().name(), "garage");
  EXPECT_FALSE(title);
  EXPECT_EQ(loaded, (std::vector<std::string>{"title", "garage"}));
  auto* wall = GameObject::Find("Wall")->GetComponent<TestCarModel>();
  // In a scene a reference may lead from one root object to another: Wall points into Parked.
  EXPECT_EQ(wall->leftWheel_.Get(), GameObject::Find("Parked/Wheel L"));
  EXPECT_EQ(wall->awakeCount, 1);

  // A name without a file gives no scene, and the garage stays active.
  EXPECT_EQ(scenes.LoadSceneNow("nowhere"), nullptr);
  EXPECT_EQ(engine.activeScene().name(), "garage");
}

TEST_F(ContentFixture, BackgroundLoadHoldsActivationAtNinetyPercent) {
  auto& scenes = SceneManager::Get();
  scenes.LoadSceneNow("title");
  auto op = scenes.LoadSceneAsync("garage");
  // Has to be set before the next frame runs, or the load could go on to switch scenes as soon as
  // its reading is done.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed = [&](AsyncOperation&) { ++completed; };
  // Parsing runs on another thread: give it real time, frame by frame.
  for (int i = 0; i < 5000 && op->progress < 0.9f; ++i) {
    engine.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop before this gives up after 5000 frames of at least 1 ms each, so a load that is stuck
  // fails here instead of hanging the test.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  // More frames than a pending switch would need, to show that the load really waits for
  // permission.
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.activeScene().name(), "title");
  EXPECT_NE(GameObject::Find("Title"), nullptr);

  op->allowSceneActivation = true;
  // The reading is long done, so a single frame is enough to switch scenes, report the end and
  // take the old scene away.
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
  // One frame is enough and no waiting is needed, because a missing scene is known without any
  // reading in the background.
  engine.Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(engine.activeScene().name(), "title");
}

TEST_F(ContentFixture, TheFixtureFolderValidates) {
  auto errors = Content::Validate(kFixture);
  // Each error becomes a failure of its own, so one run lists every fault in the fixture files the
  // other tests load.
  for (auto& e : errors) ADD_FAILURE() << e.Text();
}

}  // namespace

namespace {

TEST(Registry, RegisteringATypeAgainReplacesItsFieldsInsteadOfListingThemTwice) {
  test::RegisterTestComponents();
  const engine::TypeInfo* type = engine::Registry::Instance().Find("TestCarModel");
  ASSERT_NE(type, nullptr);
  // The count after one registration is the measure; the exact number does not matter, so fields
  // can be added to the component without touching this test.
  size_t once = type->AllFields().size();
  test::RegisterTestComponents();
  EXPECT_EQ(type->AllFields().size(), once);
  // The same address must come back, so that pointers to the type taken earlier stay good. The
  // content fixture registers the types again for each test and depends on this.
  EXPECT_EQ(engine::Registry::Instance().Find("TestCarModel"), type);
}

}  // namespace
