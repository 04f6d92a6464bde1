// Asset packages and templates: opening, loading one asset, closing with or
// without the loaded assets, and templates created from folders or packages.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "engine/content/instantiate.h"
#include "engine/net/downloads.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "tests/game/folder_server.h"
#include "tests/game/game_fixture.h"
#include "tests/game/package_maker.h"

using game::Mgr;
using game::MgrBundle;
using game::MgrPrefab;
using game::PrefabFrom;

namespace {

// Downloads and background reads run on worker threads: real time passes between headless
// frames, and a wait lasts until what it waits for has happened, however busy the machine.
class WorkerThreadsTest : public test::GameFixture {
 protected:
  // Sleeps 3 ms before each frame, so 40 frames give the workers at least 120 ms of real time.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      Frames(1);
    }
  }
  // Asks before the first frame, so a condition that already holds costs none. After 2000 frames,
  // at least 6 s, it gives up without a word; callers therefore check the outcome again
  // themselves.
  template <typename Done>
  void RunUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) Run(1);
  }
};

// Writes a package "Crate" with two templates, where Crate names Plank as its child. This lets the
// tests see whether a reference inside a package is resolved and whether it outlives the package.
class PackageTest : public WorkerThreadsTest {
 protected:
  PackageTest() {
    streaming = dataDir / "StreamingAssets";
    game::SetStreamingAssetsFolder(streaming);
    test::WritePackage(streaming, "Crate",
                       {{"resources/Prefabs/Crate.json", R"({"name":"Crate","children":[{"template":"Prefabs/Plank"}]})"},
                        {"resources/Prefabs/Plank.json", R"({"name":"Plank","position":[0,2,0]})"}});
    bundles = Mgr::Bundle();
  }
  // The folder is a setting outside the fixture, so it is put back for the tests that follow.
  ~PackageTest() override { game::SetStreamingAssetsFolder({}); }
  // rfind with position 0 matches only at the start of an entry, so a warning that mentions an
  // error is not counted. The count covers the whole test, which is why some tests expect zero
  // before they wait for a new error.
  int Errors() const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("error: ", 0) == 0; }));
  }
  std::filesystem::path streaming;
  MgrBundle* bundles = nullptr;
};

TEST_F(PackageTest, AnAutoUnloadedAssetStaysUsableAfterItsPackageCloses) {
  std::shared_ptr<engine::Prefab> crate;
  bundles->StartSequence(bundles->IE_LoadAsset<engine::Prefab>("Crate", "Crate", [&](auto p) { crate = p; }));
  RunUntil([&] { return crate != nullptr; });
  // Two more frames let the closing of the package follow the delivery of the asset.
  Run(2);
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(bundles->Contains("Crate"));
  // The copy is made after the package has closed, so the reference to Plank must have been
  // resolved while it was still open.
  engine::GameObject* copy = engine::Instantiate(*crate);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_EQ(copy->children()[0]->name(), "Plank") << "a reference inside the package resolved from it";
  EXPECT_FALSE(engine::Resources::FileExists("resources/Prefabs/Plank.json")) << "no longer a content source";
}

// The last argument, false, keeps the package open after the load. The first load has to wait for
// the workers; the second finds the package open.
TEST_F(PackageTest, AKeptPackageDeliversAtOnceAndAForcedClearDestroysWhatCameFromIt) {
  std::shared_ptr<engine::Asset> first, second;
  bundles->StartSequence(bundles->IE_LoadAssetAsync("Crate", "Crate", [&](auto a) { first = a; }, false));
  RunUntil([&] { return first != nullptr; });
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(bundles->Contains("Crate"));
  // No frame runs before the check below, so the sequence must reach its handler inside
  // StartSequence.
  bundles->StartSequence(bundles->IE_LoadAsset("Crate", "Plank", [&](auto a) { second = a; }, false));
  EXPECT_NE(second, nullptr) << "an open package needs no frames";
  bundles->Clear(true);
  EXPECT_FALSE(bundles->Contains("Crate"));
  // The test still holds the assets through shared pointers, so the objects remain, but a forced
  // clear has emptied them. Holders must expect a null root after it.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Prefab>(first)->root, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Prefab>(second)->root, nullptr);
}

TEST_F(PackageTest, ALoadStillOnItsWayWhenTheSceneChangesDeliversNothing) {
  std::shared_ptr<engine::Prefab> crate;
  bundles->StartSequence(bundles->IE_LoadAsset<engine::Prefab>("Crate", "Crate", [&](auto p) { crate = p; }));
  bundles->Clear(true);  // the scene that asked goes before the package has arrived
  // There is no event to wait for when nothing should happen, so a fixed stretch of frames gives a
  // late package its chance to arrive.
  Run(40);
  EXPECT_EQ(crate, nullptr);
  EXPECT_FALSE(bundles->Contains("Crate")) << "opened for a scene that is gone";
  // The next scene's own load still works.
  bundles->StartSequence(bundles->IE_LoadAsset<engine::Prefab>("Crate", "Crate", [&](auto p) { crate = p; }));
  RunUntil([&] { return crate != nullptr; });
  EXPECT_NE(crate, nullptr);
}

// One load names a missing package, the other a missing asset in a good package. Neither may call
// its handler, and together they log exactly one error.
TEST_F(PackageTest, AMissingPackageOrAssetNeverCallsTheHandler) {
  int calls = 0;
  bundles->StartSequence(bundles->IE_LoadCacheAsset("Nowhere", "Crate", [&](auto) { ++calls; }));
  bundles->StartSequence(bundles->IE_LoadAsset("Crate", "Barrel", [&](auto) { ++calls; }));
  RunUntil([&] { return Errors() > 0; });
  // The first error ends the wait above, so these frames let the other load finish before the
  // counts are read.
  Run(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Errors(), 1);
  EXPECT_FALSE(bundles->Contains("Crate")) << "closed anyway with autoUnload";
  bundles->Unload("Never Opened");
}

TEST_F(PackageTest, TheCacheKeepsAPackageUntilItIsEmptied) {
  bundles->StartSequence(bundles->IE_LoadCacheBundle("Crate"));
  RunUntil([&] { return bundles->Contains("Crate"); });
  EXPECT_TRUE(bundles->Contains("Crate"));
  // Packages are stored by name and version; a load that names no version is found under 0.
  EXPECT_TRUE(game::DownloadCache().Find("Crate", 0));
  EXPECT_EQ(bundles->m_URL, streaming.generic_string() + "/") << "a folder path, read through the file layer";
  // The base is cut off first, so only the file name made from the package name is compared.
  EXPECT_EQ(bundles->BundleURL("Crate").substr(bundles->m_URL.size()), "Crate.tcspack");
}

TEST_F(PackageTest, FolderBasesAreReadAsFilesAndOnlyWebBasesDownload) {
  using game::PackagePlace;
  struct Case {
    const char* base;
    PackagePlace place;
  };
  // The scheme decides, in either case of letters: "HTTPS:" is web, "FILE:" is refused even
  // without slashes. A colon further inside a path, as in "/data/odd:name/", does not make a
  // scheme, and an empty base is refused.
  for (const Case& c : {Case{"content/StreamingAssets/", PackagePlace::Folder},
                        Case{"/data/app/StreamingAssets/", PackagePlace::Folder},
                        Case{"/data/odd:name/StreamingAssets/", PackagePlace::Folder},
                        Case{"http://example.org/p/", PackagePlace::Web},
                        Case{"HTTPS://example.org/p/", PackagePlace::Web},
                        Case{"file:///data/app/StreamingAssets/", PackagePlace::Refused},
                        Case{"FILE:relative/", PackagePlace::Refused},
                        Case{"ftp://example.org/p/", PackagePlace::Refused},
                        Case{"content://media/p/", PackagePlace::Refused},
                        Case{"", PackagePlace::Refused}})
    EXPECT_EQ(game::PlaceOfPackage(c.base), c.place) << c.base;

  // A folder path opens the package with no download on the way; a file address is refused
  // with an error and never reaches the downloader.
  bundles->m_URL = streaming.generic_string() + "/";
  bundles->StartSequence(bundles->IE_LoadBundle("Crate"));
  EXPECT_FALSE(bundles->Contains("Crate")) << "read on a worker, taken over in a later frame";
  RunUntil([&] { return bundles->Contains("Crate"); });
  EXPECT_TRUE(bundles->Contains("Crate"));
  EXPECT_EQ(engine::Downloads::Get().Outstanding(), 0u);
  bundles->Unload("Crate");
  // Zero here also means that the wait below can only end on an error of the second load.
  EXPECT_EQ(Errors(), 0);

  // The address leads to the very package that has just opened by its folder path, so the refusal
  // comes from the scheme and not from a missing file.
  bundles->m_URL = "file://" + std::filesystem::absolute(streaming).generic_string() + "/";
  bundles->StartSequence(bundles->IE_LoadBundle("Crate"));
  RunUntil([&] { return Errors() > 0; });
  EXPECT_FALSE(bundles->Contains("Crate"));
  EXPECT_EQ(engine::Downloads::Get().Outstanding(), 0u);
  EXPECT_TRUE(Logged("refused package address")) << "a file address is no folder path";
}
// From a web address a package goes to a file of the download cache as it arrives and is
// read back from there: a plain load keeps nothing, a load through the cache keeps it under
// its name and version, and no file of a transfer is left behind, also not of a failed one.
TEST_F(PackageTest, APackageFromTheWebArrivesThroughAFileOfTheCache) {
  // The server hands out the same folder the other tests read directly, so the stored bytes can be
  // compared with the original, and a name that is not there gives a 404.
  test::FolderServer server(streaming.string());
  ASSERT_NE(server.port(), 0) << "the test server did not start";
  bundles->m_URL = server.Root();
  const std::filesystem::path cache = game::DownloadCache().Folder();
  // Lists every file in the cache folder, so a partly written file of a transfer would show up and
  // break the comparison.
  auto cacheFiles = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) names.insert(entry.path().filename().string());
    return names;
  };
  auto bytesOf = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };

  bundles->StartSequence(bundles->IE_LoadBundle("Crate"));
  // Waits for either outcome, so a failed download ends the wait at once instead of using up all
  // its frames.
  RunUntil([&] { return bundles->Contains("Crate") || Errors() > 0; });
  ASSERT_TRUE(bundles->Contains("Crate"));
  EXPECT_NE(engine::Resources::ReadFile("resources/Prefabs/Plank.json"), std::nullopt) << "opened whole";
  EXPECT_TRUE(cacheFiles().empty()) << "a plain load keeps nothing";
  bundles->Unload("Crate");

  bundles->StartSequence(bundles->IE_LoadCacheBundle("Crate"));
  RunUntil([&] { return bundles->Contains("Crate") || Errors() > 0; });
  ASSERT_TRUE(bundles->Contains("Crate"));
  EXPECT_EQ(cacheFiles(), std::set<std::string>{"Crate@0.tcspack"});
  EXPECT_EQ(bytesOf(cache / "Crate@0.tcspack"), bytesOf(streaming / "Crate.tcspack"));
  bundles->Unload("Crate");

  bundles->StartSequence(bundles->IE_LoadCacheBundle("Nowhere"));
  RunUntil([&] { return Errors() > 0; });
  EXPECT_TRUE(Logged("HTTP 404"));
  EXPECT_FALSE(bundles->Contains("Nowhere"));
  EXPECT_EQ(cacheFiles(), std::set<std::string>{"Crate@0.tcspack"});
}

// Takes the sources away one by one. With the folder's file deleted the cache alone must serve the
// package; with the cache emptied as well, the load must fail with an error.
TEST_F(PackageTest, TheCacheServesAPackageAfterItsFileIsGone) {
  bundles->StartSequence(bundles->IE_LoadCacheBundle("Crate"));
  RunUntil([&] { return bundles->Contains("Crate"); });
  ASSERT_TRUE(bundles->Contains("Crate"));
  // The package must be closed first, otherwise the next load could be served from the open one
  // and would prove nothing about the cache file.
  bundles->Unload("Crate");
  std::filesystem::remove(streaming / ("Crate" + std::string(MgrBundle::m_FileSuffix)));

  std::shared_ptr<engine::Prefab> crate;
  bundles->StartSequence(bundles->IE_LoadCacheAsset<engine::Prefab>("Crate", "Crate", [&](auto p) { crate = p; }));
  RunUntil([&] { return crate != nullptr; });
  EXPECT_NE(crate, nullptr) << "read from the cache file";
  EXPECT_EQ(Errors(), 0);

  game::DownloadCache().Clear();
  bundles->StartSequence(bundles->IE_LoadCacheBundle("Crate"));
  RunUntil([&] { return Errors() > 0; });
  EXPECT_FALSE(bundles->Contains("Crate"));
  EXPECT_TRUE(Logged("cannot read package")) << "neither in the cache nor in the folder";
}

TEST_F(PackageTest, APackageOverTheLimitIsRefusedUnread) {
  const auto file = streaming / ("Huge" + std::string(MgrBundle::m_FileSuffix));
  // The temporary stream closes at the end of this statement, so the byte is on disk before the
  // file is resized.
  std::ofstream(file, std::ios::binary).put('P');
  // One byte over the limit is the smallest size that must be refused. Extending the file avoids
  // writing all those bytes.
  std::filesystem::resize_file(file, engine::AssetPackage::kMaxPackageBytes + 1);  // sparse
  int calls = 0;
  bundles->StartSequence(bundles->IE_LoadCacheAsset("Huge", "Crate", [&](auto) { ++calls; }));
  RunUntil([&] { return Errors() > 0; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(Logged("larger than " + std::to_string(engine::AssetPackage::kMaxPackageBytes) + " bytes"));
  EXPECT_FALSE(game::DownloadCache().Find("Huge", 0)) << "nothing stored";
}

// Letters, digits and the underscore stay, a space becomes a plus, and other bytes become two
// upper-case hex digits without a percent sign: "/" gives 2F, and the two UTF-8 bytes of the
// umlaut give C3A4.
TEST_F(PackageTest, TemplatePackageNames) {
  struct Case {
    const char* name;
    const char* package;
  };
  // The literal is split after \xA4 because the "d" that follows is itself a hex digit and would
  // be read as part of the escape.
  for (Case c : {Case{"Wheel_0", "Wheel_0"}, Case{"Rocket 2", "Rocket+2"}, Case{"R\xC3\xA4" "der", "RC3A4der"},
                 Case{"a/b", "a2Fb"}})
    EXPECT_EQ(MgrPrefab::PackageName(c.name), c.package) << c.name;
}

// Registers the render components before a test makes anything from a template. It sets no package
// folder, so the test that loads from a package does that itself.
class PrefabTest : public WorkerThreadsTest {
 protected:
  PrefabTest() {
    engine::RegisterRenderComponents();
    prefabs = Mgr::Prefab();
  }
  MgrPrefab* prefabs = nullptr;
};

TEST_F(PrefabTest, FromTheFoldersTheCopyArrivesBeforeTheCallReturns) {
  engine::GameObject* shelf = engine::GameObject::Create("Shelf");
  shelf->transform().SetPosition({1, 0, 0});
  engine::GameObject* made = nullptr;
  // With a parent the position is local to it: the copy keeps y = 3 under the shelf. Without one,
  // as in the next call, it is a place in the world.
  prefabs->Create(shelf, "Box", {0, 3, 0}, [&](engine::GameObject* o) { made = o; }, PrefabFrom::Resources);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), shelf);
  EXPECT_FLOAT_EQ(made->transform().localPosition().y, 3);

  engine::GameObject* loose = nullptr;
  prefabs->Create("Box", {4, 5, 0}, [&](engine::GameObject* o) { loose = o; });
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->parent(), nullptr);
  EXPECT_FLOAT_EQ(loose->transform().position().x, 4);

  bool called = false;
  // A missing template logs an error and leaves the handler uncalled, so callers cannot count on a
  // null object to learn of the failure.
  prefabs->Create("Nothing", {}, [&](engine::GameObject*) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(Logged("error: Cannot create a copy of nothing"));
}

// Compares the number of all objects before and after. No frame runs in between, so any copy made
// to look for the sprite must be gone before the call returns.
TEST_F(PrefabTest, CreateSpriteLeavesNothingBehind) {
  int objects = 0;
  engine->ForEachObject([&](engine::GameObject*) { ++objects; });
  bool called = false;
  prefabs->CreateSprite("Box", [&](std::shared_ptr<engine::Sprite>) { called = true; }, PrefabFrom::Resources);
  EXPECT_FALSE(called) << "the template has no sprite renderer";
  int after = 0;
  engine->ForEachObject([&](engine::GameObject*) { ++after; });
  EXPECT_EQ(after, objects);
}

TEST_F(PrefabTest, UnloadWithADelayLeavesTheObjectForThatLong) {
  engine::WeakRef<engine::GameObject> box = engine::GameObject::Create("Box");
  prefabs->Unload(box.Get(), 0.5f);
  while (engine->time.time < 0.5 - 2.0 / 60) Frames(1);
  EXPECT_TRUE(box);
  // The loop above stops at about 0.467 s; three frames of 1/60 s lead to about 0.517 s, just past
  // the delay.
  Frames(3);
  EXPECT_FALSE(box);
  engine::WeakRef<engine::GameObject> now = engine::GameObject::Create("Now");
  // Here no frame follows, so the object must be gone when the call returns.
  prefabs->UnloadImmediate(now.Get());
  EXPECT_FALSE(now);
}

TEST_F(PrefabTest, FromAPackageTheCopyArrivesFramesLater) {
  const auto streaming = dataDir / "StreamingAssets";
  game::SetStreamingAssetsFolder(streaming);
  test::WritePackage(streaming, "Rocket+2", {{"resources/Prefabs/Rocket 2.json", R"({"name":"Rocket 2"})"}});
  // The manager takes its packages from this base, so it must point to the folder set above before
  // the load starts.
  Mgr::Bundle()->m_URL = game::StreamingAssetsURL();
  engine::GameObject* made = nullptr;
  prefabs->Create("Rocket 2", {1, 1, 0}, [&](engine::GameObject* o) { made = o; }, PrefabFrom::Bundle);
  // Unlike a template from the folders, this one has to be read by a worker, so callers must not
  // expect the copy when Create returns.
  EXPECT_EQ(made, nullptr);
  RunUntil([&] { return made != nullptr; });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Rocket 2");
  // The template's package is closed again once the copy is made, so creating from a package
  // leaves none open.
  EXPECT_FALSE(Mgr::Bundle()->Contains("Rocket+2"));
  game::SetStreamingAssetsFolder({});
}

}  // namespace
