// The promotion list, button, panel and entries, against the fixture folder served on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "game/menus/num_lock_view.h"
#include "game/promo/ad_button.h"
#include "game/promo/ad_item.h"
#include "game/promo/ad_message.h"
#include "game/promo/ad_view.h"
#include "game/promo/center_rate.h"
#include "game/promo/rate.h"
#include "tests/game/promo/promo_fixture.h"

namespace {

using game::AdItemMessage;
using game::AdMessage;

// The list read with the log kept quiet; its warnings are collected in `warnings`.
std::optional<AdMessage> ReadLoggingWarnings(const std::string& text, std::vector<std::string>& warnings) {
  // The subscriber writes into the caller's vector by reference, so it is removed again before the
  // function returns. Turning the echo off does not stop it from receiving lines; the tests count
  // the warnings gathered this way.
  int token = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& m) {
    if (level == engine::LogLevel::Warning) warnings.push_back(m);
  });
  engine::Log::SetEcho(false);
  std::optional<AdMessage> message = game::ReadAdMessage(text);
  engine::Log::SetEcho(true);
  engine::Log::Unsubscribe(token);
  return message;
}

AdItemMessage App(int32_t id, const std::string& picture = "dino_band", int32_t height = 300) {
  AdItemMessage m;
  m.AppID = id;
  m.RandomAd = true;
  m.GoogleAdd = "market://details?id=example.app" + std::to_string(id);
  m.TitleButtonTexNameEn = m.TitleButtonTexNameCn = picture + "_button";
  m.BigAdTexNameEn = picture + "_panel_en";
  m.BigAdTexNameCn = picture + "_panel_cn";
  m.BigAdTexHeightEn = m.BigAdTexHeightCn = height;
  return m;
}

// ---- reading the list

TEST(AdMessageRead, TheFixtureListReadsWhole) {
  std::ifstream in(std::string(TOYCAR_TEST_DIR) + "/fixtures/promo/AdConfig.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto message = game::ReadAdMessage(text);
  ASSERT_TRUE(message);
  // The first id, 7, is this app's own, so a button reading this list features 101.
  EXPECT_EQ(message->GoogleList, (std::vector<int32_t>{7, 101, 102, 103, 104}));
  ASSERT_EQ(message->ADItemMessages.size(), 5u);
  EXPECT_EQ(message->ADItemMessages[1].BigAdTexNameEn, "bubble_boats_panel_en");
  EXPECT_EQ(message->BGColor.g, 244);
}

TEST(AdMessageRead, WrongShapesAreDefaultsAndNeverCrash) {
  // The refusals below are expected, so their log lines are kept out of the test output until the
  // echo is restored at the end.
  engine::Log::SetEcho(false);
  EXPECT_FALSE(game::ReadAdMessage("[1, 2, 3]"));
  EXPECT_FALSE(game::ReadAdMessage("\"a list\""));
  EXPECT_FALSE(game::ReadAdMessage("{\"Type\": "));
  // The brackets balance, so this is well-formed JSON nested 200 deep. It must come back as no
  // list, without exhausting anything on the way down.
  EXPECT_FALSE(game::ReadAdMessage(std::string(200, '[') + std::string(200, ']')));
  // One byte above the size limit, the smallest text that has to be refused for its length.
  EXPECT_FALSE(game::ReadAdMessage(std::string(game::kMaxAdListBytes + 1, ' ')));

  // Each wrong value costs just its own field. 3.5 is no integer and becomes 0, and the number 1
  // is no boolean and becomes false. One string among the numbers empties the whole AmazonList,
  // while HuaWeiList beside it survives. The entry with three bad fields stays in the list and
  // keeps its name.
  auto wrong = game::ReadAdMessage(
      R"({"Type": "random", "GoogleMaxNum": 3.5, "GoogleList": "1,2", "AmazonList": [1, "x"], "HuaWeiList": [4, 5],
          "BGColor": 7, "ADItemMessages": [{"AppID": "x", "RandomAd": 1, "GoogleAdd": 5, "Name": "kept"}]})");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->Type, 0);
  EXPECT_EQ(wrong->GoogleMaxNum, 0);
  EXPECT_TRUE(wrong->GoogleList.empty());
  EXPECT_TRUE(wrong->AmazonList.empty());
  EXPECT_EQ(wrong->HuaWeiList, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(wrong->BGColor.r, 0);
  ASSERT_EQ(wrong->ADItemMessages.size(), 1u);
  EXPECT_EQ(wrong->ADItemMessages[0].AppID, 0);
  EXPECT_FALSE(wrong->ADItemMessages[0].RandomAd);
  EXPECT_EQ(wrong->ADItemMessages[0].Name, "kept");
  engine::Log::SetEcho(true);
}

TEST(AdMessageRead, ThousandsOfAppsAreCutWithAWarning) {
  std::string text = R"({"GoogleList": [)";
  std::string items;
  // Both lists grow side by side with ids 0 to 2999. Since an id equals its position, the last
  // entry kept shows which end was cut: it is kMaxAdApps - 1, so the front of the list survives.
  for (int i = 0; i < 3000; ++i) {
    if (i > 0) {
      text += ',';
      items += ',';
    }
    text += std::to_string(i);
    items += R"({"AppID": )" + std::to_string(i) + "}";
  }
  text += R"(], "ADItemMessages": [)" + items + "]}";
  std::vector<std::string> warnings;
  auto message = ReadLoggingWarnings(text, warnings);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->GoogleList.size(), game::kMaxAdApps);
  EXPECT_EQ(message->ADItemMessages.size(), game::kMaxAdApps);
  EXPECT_EQ(message->ADItemMessages.back().AppID, static_cast<int32_t>(game::kMaxAdApps) - 1);
  // One warning for each of the two lists that were cut, not one for each dropped entry.
  EXPECT_EQ(warnings.size(), 2u);
}

// Numbers from the server come back within what their use allows: the nearest end, with a
// warning that names the field.
TEST(AdMessageRead, NumbersOutsideTheirUseAreBroughtToTheNearestEnd) {
  struct Case {
    const char* field;
    const char* value;
    // Reads the tested field back from the parsed list. The lambdas in the table capture nothing,
    // which is what lets them convert to this plain function pointer.
    int32_t (*read)(const AdMessage&);
    int32_t kept;
  };
  const auto maxNum = static_cast<int32_t>(game::kMaxAdApps);
  const Case cases[] = {
      {"GoogleMaxNum", "2147483647", [](const AdMessage& m) { return m.GoogleMaxNum; }, maxNum},
      {"GoogleMaxNum", "65", [](const AdMessage& m) { return m.GoogleMaxNum; }, maxNum},
      {"AppMaxNum", "-2147483648", [](const AdMessage& m) { return m.AppMaxNum; }, 0},
      {"AmazonMaxNum", "-1", [](const AdMessage& m) { return m.AmazonMaxNum; }, 0},
      {"HuaWeiMaxNum", "2147483647", [](const AdMessage& m) { return m.HuaWeiMaxNum; }, maxNum},
      {"OthersMaxNum", "2147483647", [](const AdMessage& m) { return m.OthersMaxNum; }, maxNum},
      {"BigAdTexHeightEn", "2147483647",
       [](const AdMessage& m) { return m.ADItemMessages.at(0).BigAdTexHeightEn; }, game::kMaxAdPictureHeight},
      {"BigAdTexHeightEn", "4097", [](const AdMessage& m) { return m.ADItemMessages.at(0).BigAdTexHeightEn; },
       game::kMaxAdPictureHeight},
      {"BigAdTexHeightCn", "-2147483648", [](const AdMessage& m) { return m.ADItemMessages.at(0).BigAdTexHeightCn; },
       0},
      {"r", "2147483647", [](const AdMessage& m) { return m.BGColor.r; }, 255},
      {"g", "-1", [](const AdMessage& m) { return m.BGColor.g; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    const std::string number = std::string("\"") + c.field + "\": " + c.value;
    std::string text;
    // The field's name decides where it sits in the JSON: picture heights go inside an entry, the
    // one-letter colour parts inside BGColor and the rest at the top level. For "r" the text
    // becomes {"BGColor": {"r": 2147483647}}. A new case with another kind of name needs its own
    // branch here.
    if (std::string(c.field).starts_with("BigAdTex"))
      text = R"({"ADItemMessages": [{"AppID": 101, )" + number + "}]}";
    else if (std::string(c.field).size() == 1)
      text = R"({"BGColor": {)" + number + "}}";
    else
      text = "{" + number + "}";
    std::vector<std::string> warnings;
    auto message = ReadLoggingWarnings(text, warnings);
    ASSERT_TRUE(message);
    EXPECT_EQ(c.read(*message), c.kept);
    // Exactly one warning, quoting the field and the value as sent rather than the value kept. The
    // comma in the searched text ends the number, so a longer number starting with the same digits
    // would not match.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string("\"") + c.field + "\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::string(" is ") + c.value + ","), std::string::npos) << warnings[0];
  }
  // Numbers within their range pass untouched and quietly.
  auto fine = game::ReadAdMessage(R"({"GoogleMaxNum": 64, "AppMaxNum": 0, "BGColor": {"r": 255},
                                      "ADItemMessages": [{"BigAdTexHeightEn": 4096, "BigAdTexHeightCn": 0}]})");
  // These values are the ends themselves, 64, 0, 255 and 4096, so both limits count as inside the
  // range.
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->GoogleMaxNum, 64);
  EXPECT_EQ(fine->BGColor.r, 255);
  EXPECT_EQ(fine->ADItemMessages[0].BigAdTexHeightEn, 4096);
}

TEST(AdMessageRead, OnlyPlainFileNamesGoIntoAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"dino_band_panel_en", true}, {"App-2", true},         {"", false},
      {"../secret", false},         {"a/b", false},           {"x.jpg", false},
      {"x?y=1", false},             {"@evil.example", false}, {"name with space", false},
      {"%2e%2e", false},            {"x#y", false}};
  // An accepted name is later placed between "Texture/" and an extension to form an address. A
  // slash, dot, question mark, hash, percent sign or at sign could change what that address means,
  // so one of them is enough to refuse the name. "x.jpg" fails as well, because the extension is
  // not part of the name.
  for (auto [name, plain] : cases) EXPECT_EQ(game::IsPlainFileName(name), plain) << name;
}

// ---- choosing the featured app

class Featured : public test::PromoFixture {
 protected:
  // StartApp defaults to the free Google channel, so these tests work on GoogleList, GoogleMaxNum
  // and GoogleAdd unless they switch the channel.
  void SetUp() override { app = StartApp(); }
  game::App* app = nullptr;
};

TEST_F(Featured, AFixedListWithThisAppFirstFeaturesTheSecond) {
  AdMessage m;
  // 7 is this app and is passed over, which leaves 102. After the switch to the Apple channel the
  // other list counts, and its first id, 103, is featured because it is a different app. A list
  // holding nothing but 7 gives 0 and no click.
  m.GoogleList = {7, 102, 101};
  m.AppleList = {103};
  bool click = false;
  EXPECT_EQ(game::AdButton::SelectFeatured(m, click), 102);
  EXPECT_TRUE(click);
  app->exportType_ = game::ExportType::ApplePay;
  EXPECT_EQ(game::AdButton::SelectFeatured(m, click), 103);
  m.AppleList = {7};
  EXPECT_EQ(game::AdButton::SelectFeatured(m, click), 0);
  EXPECT_FALSE(click);
}

TEST_F(Featured, RandomSelectionKeepsAtMostTheMaximumOfEligibleAppsInRandomOrder) {
  AdMessage m;
  // Type 1 asks for random selection; the default 0 takes the fixed list of the channel. Seven
  // entries, 101 to 107, are eligible here, and each of the three added after them breaks a single
  // condition.
  m.Type = 1;
  m.GoogleMaxNum = 3;
  for (int32_t id = 101; id <= 107; ++id) m.ADItemMessages.push_back(App(id));
  m.ADItemMessages.push_back(App(7));                    // this app: never offered
  m.ADItemMessages.push_back(App(120));
  m.ADItemMessages.back().RandomAd = false;              // not for random selection
  m.ADItemMessages.push_back(App(121));
  m.ADItemMessages.back().GoogleAdd.clear();             // not in this store
  std::set<std::vector<int32_t>> orders;
  // Seeding on each pass makes the 40 selections repeatable. Three of seven apps can be ordered in
  // 7 * 6 * 5 = 210 ways, so more than 10 different results is a low bar for a real shuffle, yet
  // one that a fixed pick cannot reach.
  for (uint64_t seed = 0; seed < 40; ++seed) {
    engine::Random::Seed(seed);
    bool click = false;
    const int32_t featured = game::AdButton::SelectFeatured(m, click);
    const auto& list = game::AdView::RandomList;
    ASSERT_EQ(list.size(), 3u);
    // A set drops duplicates, so three members mean that no app was drawn twice.
    EXPECT_EQ(std::set<int32_t>(list.begin(), list.end()).size(), 3u);
    for (int32_t id : list) EXPECT_TRUE(id >= 101 && id <= 107) << id;
    // The whole selection is left in the static RandomList, and the button's app is its first
    // element.
    EXPECT_EQ(featured, list.front());
    EXPECT_TRUE(click);
    orders.insert(list);
  }
  EXPECT_GT(orders.size(), 10u);  // not one fixed pick
}

// A maximum no list can reach (a list built by hand, not read) draws no more than the
// longest list a server may send: the random stream afterwards is where a maximum of 64
// leaves it, where 2^31 draws would freeze the title for half a minute.
TEST_F(Featured, AMaximumBeyondAnyListDrawsNoMoreThanTheLongestList) {
  AdMessage m;
  m.Type = 1;
  for (int32_t id = 101; id <= 104; ++id) m.ADItemMessages.push_back(App(id));
  // Reseeds with the same number, selects, and returns the next random value. If two runs return
  // the same value, they left the generator in the same state, which is how the number of draws is
  // compared without counting them.
  auto choose = [&](int32_t maxNum, std::vector<int32_t>& order) {
    m.GoogleMaxNum = maxNum;
    engine::Random::Seed(5);
    bool click = false;
    const int32_t featured = game::AdButton::SelectFeatured(m, click);
    order = game::AdView::RandomList;
    EXPECT_TRUE(click);
    EXPECT_EQ(featured, order.front());
    return engine::Random::Value();
  };
  std::vector<int32_t> longest, huge;
  const float afterLongest = choose(static_cast<int32_t>(game::kMaxAdApps), longest);
  const float afterHuge = choose(std::numeric_limits<int32_t>::max(), huge);
  EXPECT_EQ(afterHuge, afterLongest);
  EXPECT_EQ(huge, longest);
  // Just four apps exist, so a larger maximum cannot lengthen the selection.
  EXPECT_EQ(huge.size(), 4u);
}

TEST_F(Featured, RandomSelectionWithoutLinksOrMaximum) {
  AdMessage m;
  m.Type = 1;
  m.GoogleMaxNum = 2;
  m.ADItemMessages = {App(101), App(102)};
  // Without a link none of the entries is eligible. `click` starts out true, so finding it false
  // shows that SelectFeatured wrote it.
  for (auto& item : m.ADItemMessages) item.GoogleAdd.clear();
  bool click = true;
  EXPECT_EQ(game::AdButton::SelectFeatured(m, click), 0);
  EXPECT_FALSE(click);  // no picture and no click handler

  // A maximum of 0 features nothing, keeps the last selection and still opens the panel.
  game::AdView::RandomList = {104};
  // 101 would be eligible, so an untouched {104} shows that the maximum of 0 ends the selection
  // before RandomList is replaced. `click` was false after the previous call and has to be set
  // again.
  m.GoogleMaxNum = 0;
  m.ADItemMessages = {App(101)};
  EXPECT_EQ(game::AdButton::SelectFeatured(m, click), 0);
  EXPECT_TRUE(click);
  EXPECT_EQ(game::AdView::RandomList, (std::vector<int32_t>{104}));
}

TEST_F(Featured, TheBaseAddressByChannelAndItsOverride) {
  app->adUrlGoogle_ = "https://g.example/ad/";
  app->adUrlHuaWei_ = "https://h.example/ad/";
  app->adUrlAppleCN_ = "https://cn.example/ad/";
  app->adUrlApple_ = "https://a.example/ad/";
  const std::pair<game::ExportType, const char*> cases[] = {{game::ExportType::GooglePaid, "https://g.example/ad/"},
                                                            {game::ExportType::AmazonFree, "https://g.example/ad/"},
                                                            {game::ExportType::HuaWeiPaid, "https://h.example/ad/"},
                                                            {game::ExportType::ApplePay, "https://a.example/ad/"}};
  // Amazon shares the Google address. The Apple channel gets the general Apple address here
  // because no country has been set yet.
  for (auto [channel, root] : cases) {
    app->exportType_ = channel;
    EXPECT_EQ(game::AdButton::ChooseAdUrlRoot(), root);
  }
  // The loop ended on the Apple channel, so the country code alone now moves the choice to the
  // Chinese address. A filled adUrlRoot_ then wins over both channel and country, and that is how
  // the server tests below redirect the game.
  app->countryCode_ = "CN";
  EXPECT_EQ(game::AdButton::ChooseAdUrlRoot(), "https://cn.example/ad/");
  app->adUrlRoot_ = "http://127.0.0.1:8123/ad/";
  EXPECT_EQ(game::AdButton::ChooseAdUrlRoot(), "http://127.0.0.1:8123/ad/");
}

// ---- against the local server

class PromoServerTest : public test::PromoFixture {
 protected:
  // One server process serves the whole suite. The tests only read from it, and what the game
  // remembers between runs is reset by the fixture, so sharing it does not couple them.
  static void SetUpTestSuite() { s_server = new test::PromoServer(); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so a server that did not
    // start gives this one message instead of a string of timeouts.
    ASSERT_NE(s_server->port(), 0) << "the promotion server did not start";
    app = StartApp();
    app->adUrlRoot_ = s_server->Root();
  }

  // The title's button: a texture widget with a click area, and its drop-in tween.
  game::AdButton* AddButton() {
    // The tween is switched off here so that a test can tell that AdButton started it. The widget
    // gets no UIButton either: finding one later means that AdButton added it. The fields are
    // filled before the next frame runs.
    engine::GameObject* holder = engine::UI::AddChild(uiRoot->gameObject(), "Ad Button");
    engine::GameObject* button = engine::UI::AddChild(holder, "Button");
    button->AddComponent<engine::UITexture>();
    auto* tween = holder->AddComponent<engine::TweenPosition>();
    tween->SetEnabled(false);
    auto* ad = holder->AddComponent<game::AdButton>();
    ad->button_ = button;
    ad->tween_ = tween;
    return ad;
  }
  game::AdView* OpenPanel() {
    auto prefab = engine::Resources::Load<engine::Prefab>("Ad/AdView");
    engine::GameObject* panel = engine::UI::AddChild(uiRoot->gameObject(), prefab.get());
    return panel ? panel->GetComponent<game::AdView>() : nullptr;
  }
  // Fills the static fields the panel reads, as if a button had already fetched the list, so a
  // panel can be tested without one. Type stays 0, which means the order of `list` counts, and
  // GoogleList is the one used on the default channel.
  void UseList(std::vector<int32_t> list, std::vector<AdItemMessage> items) {
    game::AdView::AdUrlRoot = s_server->Root();
    game::AdView::Message = std::make_shared<AdMessage>();
    game::AdView::Message->GoogleList = std::move(list);
    game::AdView::Message->ADItemMessages = std::move(items);
  }

  static test::PromoServer* s_server;
  game::App* app = nullptr;
};
test::PromoServer* PromoServerTest::s_server = nullptr;

TEST_F(PromoServerTest, TheButtonFeaturesTheSecondAppOfAFixedListWithItsPictureAtHalfSize) {
  game::AdButton* button = AddButton();
  engine::WeakRef<engine::GameObject> widget = button->button_;
  Run(0.5);
  // The served list begins with 7, 101, and 7 is this app.
  EXPECT_EQ(button->m_Featured, 101);
  ASSERT_TRUE(game::AdView::Message);
  auto* texture = widget->GetComponent<engine::UITexture>();
  ASSERT_TRUE(texture->texture);
  // Half size means that the picture behind this widget is 400 by 400 pixels.
  EXPECT_EQ(texture->width, 200);
  EXPECT_EQ(texture->height, 200);
  EXPECT_TRUE(button->tween_->enabled());
  EXPECT_TRUE(Logged("AdButton: button picture " + s_server->Root() + "Texture/bubble_boats_button.png"));

  // A tap opens the panel once and re-arms the button 0.3 s later.
  auto* click = widget->GetComponent<engine::UIButton>();
  ASSERT_TRUE(click && click->hasOnClick());
  click->OnClick();
  // The handler is taken off during the tap, so a second tap within the pause finds nothing to
  // call and no second panel opens. 0.35 s is just past the 0.3 s pause.
  EXPECT_FALSE(click->hasOnClick());
  Run(0.35);
  EXPECT_TRUE(click->hasOnClick());
  EXPECT_EQ(All<game::AdView>().size(), 1u);
}

TEST_F(PromoServerTest, WithoutAServerAddressOrANetworkTheButtonGoesAndAsksNothing) {
  for (bool offline : {false, true}) {
    app->adUrlRoot_ = offline ? s_server->Root() : "";
    engine::Application::SetOffline(offline);
    // The button removes itself within the two frames, so a plain pointer would dangle; the weak
    // reference turns false instead.
    engine::WeakRef<game::AdButton> button = AddButton();
    Frames(2);
    EXPECT_FALSE(button) << (offline ? "offline" : "no address");
    EXPECT_EQ(engine::Downloads::Get().Outstanding(), 0u);
    Run(0.5);
    EXPECT_FALSE(game::AdView::Message);
  }
}

TEST_F(PromoServerTest, AFailedListFetchFallsBackToTheLastGoodList) {
  // This list plays the part of an earlier successful fetch. The failed request must leave it in
  // place, and 104 comes first in it without being this app.
  UseList({104}, {App(104, "garden_trains")});
  app->adUrlRoot_ = s_server->Root() + "gone/";  // the server answers 404 there
  game::AdButton* button = AddButton();
  Run(0.5);
  // The text stops after "t=", leaving the value of that parameter open.
  EXPECT_TRUE(Logged("Download failed: " + s_server->Root() + "gone/AdConfig.json?t="));
  EXPECT_EQ(button->m_Featured, 104);
  ASSERT_TRUE(game::AdView::Message);
  EXPECT_EQ(game::AdView::Message->GoogleList, (std::vector<int32_t>{104}));

  // With no earlier list the button stays as authored: no picture, no click.
  game::AdView::ResetRunState();
  // The reset dropped the remembered list, so this second button has neither a fetched nor an
  // earlier one. Its widget keeps the bare texture that AddButton gave it, and no UIButton is
  // added.
  game::AdButton* inert = AddButton();
  Run(0.5);
  EXPECT_EQ(inert->m_Featured, 0);
  EXPECT_FALSE(inert->button_->GetComponent<engine::UITexture>()->texture);
  EXPECT_FALSE(inert->button_->GetComponent<engine::UIButton>());
}

TEST_F(PromoServerTest, FourEntriesAreLaidOutBeforeTheirPicturesOneEvery0_2s) {
  UseList({7, 101, 102, 103, 104}, {App(7), App(101), App(102), App(103), App(104)});
  game::AdView* panel = OpenPanel();
  ASSERT_TRUE(panel);
  std::vector<size_t> counts;
  // Each round is 1 + 11 = 12 frames, or 12 / 60 = 0.2 s, and counts the entries after its first
  // frame. Frames is used instead of Run because Run waits for downloads before each frame, while
  // this test wants the layout ahead of the pictures.
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    counts.push_back(All<game::AdItem>().size());
    for (int f = 0; f < 11; ++f) Frames(1);  // 0.2 s at 60 frames a second
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4}));
  std::vector<float> ys;
  for (game::AdItem* item : All<game::AdItem>()) ys.push_back(item->gameObject()->transform().localPosition().y);
  // An entry is placed by its centre: the gap of 20 plus half of 300 gives -170. Each following
  // one lies 300 + 20 = 320 lower, so the second is at -490. The comparison also relies on the
  // entries being visited in the order they were made.
  EXPECT_EQ(ys, (std::vector<float>{-170, -490, -810, -1130}));
  // `pos` is where the next entry would begin: -20 - 1280 = -1300.
  EXPECT_EQ(panel->pos, -20 - 4 * 320);
  // The scroll area spans from the title bar (160 high) to the bottom of the 1536-high screen.
  auto* clip = panel->moveView_->transform().parent()->gameObject()->GetComponent<engine::UIPanel>();
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->clipping);
  // The centre is -768 - 80 = -848 and the height 1376, half of which is 688. The area therefore
  // reaches from -160, just under the title bar, down to -1536.
  EXPECT_EQ(clip->clipCenter.y, -0.5f * 1536 - 80);
  EXPECT_EQ(clip->clipSize.x, 2000);
  EXPECT_EQ(clip->clipSize.y, 1536 - 160);
  Run(0.5);
  for (game::AdItem* item : All<game::AdItem>()) EXPECT_TRUE(item->Arrived());
}

// The hostile list from the server: the button features one of its apps within the frames
// a sane list takes, and the panel lays out its column within the tallest pictures' heights.
TEST_F(PromoServerTest, AListWithNumbersAtTheEdgesFeaturesAnAppAndLaysOutTheColumnWithinBounds) {
  // A second list in a subfolder of the same server, carrying extreme numbers. It goes through the
  // real fetch and parsing, unlike the lists set by UseList.
  app->adUrlRoot_ = s_server->Root() + "edges/";
  game::AdButton* button = AddButton();
  Run(0.5);
  ASSERT_TRUE(game::AdView::Message);
  EXPECT_EQ(game::AdView::Message->GoogleMaxNum, static_cast<int32_t>(game::kMaxAdApps));
  // The limited maximum of 64 still exceeds the four apps on offer, so all four are selected.
  EXPECT_EQ(game::AdView::RandomList.size(), 4u);
  EXPECT_TRUE(button->m_Featured >= 101 && button->m_Featured <= 104) << button->m_Featured;
  EXPECT_TRUE(Logged("\"GoogleMaxNum\" is 2147483647"));

  game::AdView* panel = OpenPanel();
  ASSERT_TRUE(panel);
  // 60 frames are one second. The fourth entry is due after three pauses, at 0.6 s.
  for (int f = 0; f < 60; ++f) Frames(1);  // four entries, one every 0.2 s
  ASSERT_EQ(All<game::AdItem>().size(), 4u);
  // Heights 4096, 0, 300 and 4096, each entry with its 20 of space, below the top gap of 20.
  EXPECT_EQ(panel->pos, -20 - (4096 + 20) - (0 + 20) - (300 + 20) - (4096 + 20));
  for (game::AdItem* item : All<game::AdItem>()) {
    const float y = item->gameObject()->transform().localPosition().y;
    // The sum above is -8592. An entry outside 0 to -8592 would mean that a height had escaped its
    // limits on the way from the list to the layout.
    EXPECT_TRUE(y <= 0 && y >= static_cast<float>(panel->pos)) << y;
  }
}

TEST_F(PromoServerTest, AnEntryTappedBeforeItsPictureDoesNothingAfterwardsItAsksTheGate) {
  UseList({7, 101, 102}, {App(101, "moon_bakery"), App(102, "garden_trains")});
  OpenPanel();
  Frames(1);  // the first entry exists, its picture is on its way
  auto items = All<game::AdItem>();
  ASSERT_EQ(items.size(), 1u);
  game::AdItem* item = items[0];
  EXPECT_FALSE(item->Arrived());
  // The tap is ignored while the picture is missing: no gate appears, and the tap is not
  // remembered either, since PassGate further down insists on finding exactly one gate.
  item->OnItemClick();
  EXPECT_TRUE(All<game::NumLockView>().empty());

  Run(0.5);
  ASSERT_TRUE(item->Arrived());
  auto* texture = item->gameObject()->GetComponent<engine::UITexture>();
  EXPECT_EQ(texture->width, 800);
  EXPECT_EQ(texture->height, 300);
  item->OnItemClick();
  PassGate();
  // The address is opened once, and not before the gate has been passed.
  EXPECT_EQ(CountLogged("open-url market://details?id=example.app101"), 1);
}

TEST_F(PromoServerTest, OneAppIsCentredAndFixedAndThisAppAloneShowsNothing) {
  UseList({103}, {App(103)});
  game::AdView* panel = OpenPanel();
  Frames(2);
  auto items = All<game::AdItem>();
  ASSERT_EQ(items.size(), 1u);
  // A lone entry takes the panel's own height instead of the first place in a column, and
  // scrolling is switched off because there is nothing to scroll to.
  EXPECT_EQ(items[0]->gameObject()->transform().position().y, panel->gameObject()->transform().position().y);
  EXPECT_FALSE(panel->moveView_->GetComponent<engine::UIScrollView>()->enabled());
  // Removed at once rather than at the end of a frame, so that its entry is not found when the
  // next panel's entries are counted.
  engine::DestroyImmediate(panel->gameObject());

  UseList({7}, {App(7)});
  engine::WeakRef<game::AdView> empty = OpenPanel();
  Run(1);
  EXPECT_TRUE(All<game::AdItem>().empty());
  // An empty panel still closes.
  engine::GameObject* close = empty->close_.Get();
  // Raises the press directly on the listener, as a touch would. The frame after it lets the panel
  // be destroyed, and the weak reference then reads false.
  engine::UIEventListener::Get(close)->onPress.Raise(close, true);
  Frames(1);
  EXPECT_FALSE(empty);
}

TEST_F(PromoServerTest, AMissingPictureIsAskedForAgainAfterAGrowingPauseUntilThePanelCloses) {
  UseList({7, 101}, {App(101, "no_such_app")});
  engine::WeakRef<game::AdView> panel = OpenPanel();
  const std::string url = s_server->Root() + "Texture/no_such_app_panel_en.jpg";
  // Asked at about 0, 1, 3, 7, 15 and 31 s: six times in 40 s, not thousands.
  Run(40);
  auto items = All<game::AdItem>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->m_Attempts, 6);
  // After the sixth failure the pause has reached its upper limit, so from here on it no longer
  // grows.
  EXPECT_EQ(items[0]->m_RetryDelay, game::AdItem::kLongestRetry);
  EXPECT_EQ(CountLogged("Download failed: " + url), 6);
  EXPECT_FALSE(items[0]->Arrived());

  // Destroying the panel has to end the waiting as well: after 90 more seconds the count is still
  // 6 and no request is open.
  engine::Destroy(panel->gameObject());
  Run(90);
  EXPECT_EQ(CountLogged("Download failed: " + url), 6);
  EXPECT_EQ(engine::Downloads::Get().Outstanding(), 0u);
}

TEST_F(PromoServerTest, ListNamesThatAreNotPlainFileNamesAreSkipped) {
  AdItemMessage bad = App(101);
  // The fixture sets the language to English, so the English name is the one that gets used. Its
  // slashes and dots make it unfit for an address.
  bad.BigAdTexNameEn = "../../etc/passwd";
  UseList({7, 101}, {bad});
  OpenPanel();
  Run(1);
  EXPECT_TRUE(Logged("is not a plain file name"));
  EXPECT_FALSE(Logged("Download failed"));
  // The name is refused before a request is made, so this does not count as an attempt and no
  // retry follows.
  EXPECT_EQ(All<game::AdItem>()[0]->m_Attempts, 0);
}

}  // namespace

// ---- every way out of the game

namespace {

// Every source file of the game that hands an address to the system.
std::set<std::string> FilesThatOpenAddresses() {
  // The game's sources lie beside the tests' folder. Paths are made relative to their common
  // parent and written with forward slashes, so they equal the strings in the table below on any
  // platform.
  const std::filesystem::path root = std::filesystem::path(TOYCAR_TEST_DIR).parent_path();
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain text search: a declaration or a comment containing this text counts like a call.
    // That errs on the side of listing a file too many.
    if (text.find("OpenURL(") != std::string::npos)
      found.insert(std::filesystem::relative(entry.path(), root).generic_string());
  }
  return found;
}

}  // namespace

TEST_F(PromoServerTest, EveryWayOutOfTheGameWaitsForTwoRightAnswers) {
  app->rateUrlGoogleFree_ = "market://details?id=toycar.studio";
  // The gate's lock reads this variable instead of a real clock. Frames do not move it, so a lock
  // lasts until the test itself adds time.
  double now = 0;
  game::Mgr::Prefab()->gateClock = [&now] { return now; };
  UseList({7, 101, 102}, {App(101, "moon_bakery"), App(102, "garden_trains")});

  struct Place {
    const char* what;
    const char* source;                       // the file that opens the address
    std::function<void()> ask;                // the tap that asks for the gate
    const char* address;
  };
  // The places are asked several times each. These references let the first tap build an object
  // and the later ones reuse it.
  engine::WeakRef<game::AdItem> entry;
  engine::WeakRef<game::Rate> character;
  engine::WeakRef<game::CenterRate> dialog;
  const Place places[] = {
      {"an entry of the promotion panel", "game/promo/ad_item.cpp",
       [&] {
         if (!entry) {
           OpenPanel();
           Run(0.5);
           for (game::AdItem* item : All<game::AdItem>())
             if (item->m_Message && item->m_Message->AppID == 101) entry = item;
         }
         entry->OnItemClick();
       },
       "market://details?id=example.app101"},
      {"the featured app, first in the panel the promotion button opens", "game/promo/ad_item.cpp",
       [&] {
         // Older panels go first, so that the search below sees just the entries of the panel this
         // button opens.
         for (game::AdView* panel : All<game::AdView>()) engine::DestroyImmediate(panel->gameObject());
         game::AdButton* button = AddButton();
         // Long enough to fetch the list, which replaces the one from UseList. That is why 101 has
         // a different address here than in the place above.
         Run(0.5);
         button->button_->GetComponent<engine::UIButton>()->OnClick();
         Run(0.5);
         for (game::AdItem* item : All<game::AdItem>())
           if (item->m_Message && item->m_Message->AppID == button->m_Featured) item->OnItemClick();
       },
       "market://details?id=example.bubble_boats"},  // the button fetches the server's own list
      {"the character rating prompt", "game/promo/rate.cpp",
       [&] {
         if (!character) {
           // The stored value is written before the component is added, so it is there whenever
           // the component reads it.
           game::PreferenceStore().SetInt(game::Rate::kKey, 2);
           engine::GameObject* holder = engine::UI::AddChild(uiRoot->gameObject(), "Rate");
           auto* rate = holder->AddComponent<game::Rate>();
           rate->OK = engine::UI::AddChild(holder, "OK");
           Frames(1);
           character = rate;
         }
         character->OnRateClick();
       },
       "market://details?id=toycar.studio"},
      {"the rating dialog", "game/promo/center_rate.cpp",
       [&] {
         if (!dialog) {
           game::PreferenceStore().SetInt(game::CenterRate::kKey, 3);
           engine::GameObject* holder = engine::UI::AddChild(uiRoot->gameObject(), "Center Rate");
           auto* rate = holder->AddComponent<game::CenterRate>();
           rate->all_ = engine::UI::AddChild(holder, "All");
           rate->ok_ = engine::UI::AddChild(rate->all_.Get(), "OK");
           rate->late_ = engine::UI::AddChild(rate->all_.Get(), "Later");
           // The OK object is created bare, so the UIButton used below is one that the dialog has
           // put on it by the end of this wait.
           Run(1.1);
           dialog = rate;
         }
         dialog->ok_->GetComponent<engine::UIButton>()->OnClick();
       },
       "market://details?id=toycar.studio"},
  };
  std::set<std::string> listed;
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    // A set, because two places share one source file and the comparison at the end is about
    // files.
    listed.insert(place.source);
    // Starts the log afresh, so the counts below belong to this place alone.
    log.clear();
    // A wrong answer, first or second, opens nothing and shuts the gate for a while.
    for (int rightFirst = 0; rightFirst < 2; ++rightFirst) {
      place.ask();
      auto gates = All<game::NumLockView>();
      ASSERT_EQ(gates.size(), 1u);
      game::NumLockView* gate = gates[0];
      Frames(1);
      if (rightFirst) {
        engine::GameObject* right = gate->anses_[static_cast<size_t>(gate->m_TrueAnsID)].Get();
        gate->OnAnsPress(right, true);
        gate->OnAnsPress(right, false);
      }
      // With three answers, the one after the right one, wrapping round, is wrong: 2 leads to 0.
      // Pressing it is enough, no release is needed.
      gate->OnAnsPress(gate->anses_[static_cast<size_t>((gate->m_TrueAnsID + 1) % 3)].Get(), true);
      Run(0.7);
      EXPECT_FALSE(Logged("open-url"));
      // The gate is locked now, so the same tap must not bring up another one.
      place.ask();
      EXPECT_TRUE(All<game::NumLockView>().empty()) << "the gate opened again at once";
      // Moves the clock to the end of the lock. Without it the next tap, in this loop or after it,
      // would find no gate to answer.
      now += game::GateLock::kLockSeconds;
    }
    place.ask();
    PassGate();
    EXPECT_EQ(CountLogged(std::string("open-url ") + place.address), 1);
    // Together with the line before, this shows that the expected address was opened once and no
    // other address with it.
    EXPECT_EQ(CountLogged("open-url"), 1);
  }
  // Works in both directions: a new file that opens addresses fails here until the table covers
  // it, and so does a listed file that no longer opens any.
  EXPECT_EQ(FilesThatOpenAddresses(), listed) << "a way out of the game that this table does not prove gated";
}
