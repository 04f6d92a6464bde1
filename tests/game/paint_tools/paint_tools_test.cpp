// The colour bar, the tool buttons and the stickers around the painter.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/color_bar.h"
#include "game/records/mgr_data.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/paster.h"
#include "tests/game/workshop/workshop_scene.h"

using engine::Color32;
using engine::Vec2;
using game::ColorBar;

namespace {

constexpr Color32 kGrey{200, 200, 200, 255};
constexpr Color32 kOutside{7, 7, 7, 0};

class PaintToolsTest : public test::WorkshopScene {
 protected:
  // A controller with a painter on a 64x32 body (columns 0..7 off the car) at the
  // origin, a colour bar of four swatches at y 4 and one pencil button.
  void Build() {
    engine::GameObject* controller = engine::GameObject::Create("Builder");
    controller->SetActive(false);
    builder = controller->AddComponent<game::MS_Builder>();
    engine::GameObject* body = engine::GameObject::Create("Body");
    paint = body->AddComponent<game::AreaPaint>();
    paint->layerMask_ = 1;
    auto tex = std::make_shared<engine::Texture>(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) tex->SetPixel32(x, y, x < 8 ? kOutside : kGrey);
    paint->paintTex_ = tex;
    builder->areaPaint_ = paint;
    engine::GameObject* barGo = engine::GameObject::Create("Bar");
    bar = barGo->AddComponent<ColorBar>();
    bar->colors_ = {{255, 0, 0, 10}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    bar->subColors_ = {{{{1, 1, 1, 255}}}, {{{2, 2, 2, 255}}}, {{{3, 3, 3, 255}, {4, 4, 4, 255}}}, {}};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* swatch = engine::GameObject::Create("Color " + std::to_string(i), barGo);
      swatch->transform().SetPosition({-3.0f + 2 * i, 4, 0});
      swatch->AddComponent<engine::BoxCollider2D>()->SetSize({1.5f, 1.5f});
      bar->coloItems_.push_back(swatch);
    }
    bar->currentItem_ = engine::GameObject::Create("Marker");
    builder->colorBar_ = bar;
    engine::GameObject* buttonGo = engine::GameObject::Create("Pencil");
    tip = buttonGo->AddComponent<engine::SpriteRenderer>();
    button = buttonGo->AddComponent<game::BrushButton>();
    button->colorSprites_ = {tip};
    builder->brushButtons_ = {button};
    controller->SetActive(true);
    Frames(2);
  }
  Color32 Pixel(int x, int y) const { return paint->paintTex_->GetPixel32(x, y); }

  // A sticker on the sheet at (-3, -3), blue but for two clear columns, and the car's body
  // collider on a resting body, asleep by the time the sticker comes.
  void MakeSticker() {
    go = engine::GameObject::Create("Sticker");
    go->transform().SetPosition({-3, -3, 0});
    go->transform().SetLocalScale(engine::Vec3::One() * 0.7f);
    go->AddComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    auto* stickerShape = go->AddComponent<engine::BoxCollider2D>();
    stickerShape->SetSize({1, 1});
    stickerShape->SetIsTrigger(true);
    sticker = go->AddComponent<game::Paster>();
    auto picture = std::make_shared<engine::Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) picture->SetPixel32(x, y, x < 2 ? Color32{0, 0, 0, 0} : Color32{0, 0, 255, 255});
    sticker->texture_ = picture;
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* carBody = car->AddComponent<engine::Rigidbody2D>();
    carBody->SetGravityScale(0);
    engine::GameObject* outline = engine::GameObject::Create("CarBody", car);
    outline->AddComponent<engine::BoxCollider2D>()->SetSize({0.64f, 0.32f});
    Seconds(1);
    ASSERT_FALSE(carBody->IsAwake());
  }
  // With the sticker held, moves it to world (-0.28, 0) on the body.
  void DragStickerOntoTheBody() {
    for (int i = 1; i <= 10; ++i) Move({-3 + 0.272f * i, -3 + 0.3f * i});
    sticker->transform().SetPosition({-0.28f, 0, 0});
    Frames(3);
  }
  int BluePixels() const {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) n += Pixel(x, y) == Color32{0, 0, 255, 255};
    return n;
  }

  engine::GameObject* go = nullptr;
  game::Paster* sticker = nullptr;

  game::MS_Builder* builder = nullptr;
  game::AreaPaint* paint = nullptr;
  ColorBar* bar = nullptr;
  game::BrushButton* button = nullptr;
  engine::SpriteRenderer* tip = nullptr;
};

TEST(SwatchNumber, IsTheSecondWordOfTheName) {
  struct Case {
    const char* name;
    int number;
  };
  const Case cases[] = {{"Color 0", 0}, {"Color 12", 12}, {"Color 3 spare", 3}, {"Color", -1},
                        {"Color x", -1}, {"Color 4x", -1},  {"Color -2", -1},   {"Color  5", -1}};
  for (const Case& c : cases) EXPECT_EQ(ColorBar::SwatchNumber(c.name), c.number) << c.name;
}

TEST_F(PaintToolsTest, TheFirstRunStartsWithSwatchZeroAndALaterRunWithTheLastChoice) {
  Build();
  EXPECT_EQ(bar->m_CurrentID, 0);
  EXPECT_EQ(bar->currentColor_, (Color32{255, 0, 0, 255}));  // swatches are always opaque
  EXPECT_EQ(paint->paintColor_, (Color32{255, 0, 0, 255}));
  Down({1, 4});
  Up({1, 4});
  EXPECT_EQ(bar->m_CurrentID, 2);
  EXPECT_EQ(tip->color, engine::ToColor({0, 0, 255, 255}));
  EXPECT_EQ(game::PreferenceStore().GetInt(ColorBar::kColorKey, -1), 2);
  Restart();
  Build();
  EXPECT_EQ(bar->m_CurrentID, 2);
  EXPECT_EQ(paint->paintColor_, (Color32{0, 0, 255, 255}));
}

TEST_F(PaintToolsTest, ASlideAlongTheBarSelectsEachSwatchItPasses) {
  Build();
  Down({-3, 4});
  std::vector<int> seen = {bar->m_CurrentID};
  for (float x = -2.5f; x <= 3.01f; x += 0.5f) {
    Move({x, 4});
    if (seen.back() != bar->m_CurrentID) seen.push_back(bar->m_CurrentID);
  }
  Up({3, 4});
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Played("touch_clolor"), 4);
  // A new press elsewhere selects only where it lands; sliding after a release does nothing.
  Down({-1, 4});
  Up({-1, 4});
  EXPECT_EQ(bar->m_CurrentID, 1);
  bar->StopSelect();
  Down({-3, 0});
  Move({-3, 2});
  Move({-3, 4});
  Up({-3, 4});
  EXPECT_EQ(bar->m_CurrentID, 1);
}

TEST_F(PaintToolsTest, TheScatterToolThrowsTheNewSwatchsSubColours) {
  Build();
  button->drawMode_ = game::DrawMode::Scatter;
  button->brush_ = std::make_shared<engine::Texture>(2, 2);
  button->SelectBrush();
  EXPECT_EQ(builder->currentBrush_.Get(), button);
  EXPECT_TRUE(paint->m_CanCustomColors);
  EXPECT_EQ(paint->m_CustomColors, (std::vector<Color32>{{1, 1, 1, 255}}));
  bar->SelectColor(2);
  EXPECT_EQ(paint->m_CustomColors, (std::vector<Color32>{{3, 3, 3, 255}, {4, 4, 4, 255}}));
  EXPECT_EQ(paint->GetDrawMode(), game::DrawMode::Scatter);
}

TEST_F(PaintToolsTest, AStickerOverTheEdgePrintsOnlyOnTheBodyAndGrowsBackOnTheSheet) {
  Build();
  MakeSticker();
  // Texture pixel (4, 16) lies at world (-0.28, 0): half the sticker hangs off the body.
  Down({-3, -3});
  EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder, 15);
  DragStickerOntoTheBody();
  EXPECT_TRUE(sticker->m_CanPaster);  // the body woke and told the sticker
  Up({-0.28f, 0});
  Seconds(0.25f);
  // Rows 8..23; columns -4..11 less the two transparent ones and the off-body 0..7.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool printed = y >= 8 && y <= 23 && x >= 8 && x <= 11;
      const Color32 blank = x < 8 ? kOutside : kGrey;
      const Color32 expected = printed ? Color32{0, 0, 255, 255} : blank;
      EXPECT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(paint->GetDrawMode(), game::DrawMode::Paster);
  EXPECT_FALSE(paint->m_AutoPaster);
  EXPECT_EQ(Played("sticker_pullup"), 1);
  Frames(2);
  EXPECT_NEAR(go->transform().position().x, -3, 1e-4f);
  EXPECT_LT(go->transform().localScale().x, 0.7f);
  Seconds(0.3f);
  EXPECT_NEAR(go->transform().localScale().x, 0.7f, 1e-4f);
  EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
  EXPECT_FALSE(sticker->m_CanPaster);  // back on the sheet, off the body
  // Let go off the body: it flies back without printing.
  Down({-3, -3});
  for (int i = 1; i <= 6; ++i) Move({-3 + 0.5f * i, -3});
  Up({0, -3});
  Seconds(0.35f);
  EXPECT_NEAR(go->transform().position().x, -3, 1e-4f);
  EXPECT_EQ(Played("sticker_pullup"), 1);
  EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
}

// Pressed again while it prints (0.25 s from the release on the body), a sticker takes no
// press: a second release prints nothing more, and one grabbed in that window does not
// jump back to the sheet under the finger; it grows back there as after any print.
TEST_F(PaintToolsTest, AStickerPressedAgainWhileItPrintsPrintsOnceAndGrowsBackOnTheSheet) {
  Build();
  MakeSticker();
  Down({-3, -3});
  DragStickerOntoTheBody();
  Up({-0.28f, 0});
  const int printed = [&] {
    Seconds(0.25f);
    return BluePixels();
  }();
  ASSERT_GT(printed, 0);
  ASSERT_EQ(Played("sticker_pullup"), 1);
  Seconds(0.5f);

  struct Case {
    const char* what;
    bool dragAway;  // the second finger drags off the body instead of letting go on it
  };
  for (const Case c : {Case{"released again on the body", false}, Case{"grabbed and dragged away", true}}) {
    SCOPED_TRACE(c.what);
    const int pullups = Played("sticker_pullup");
    Down({-3, -3});
    DragStickerOntoTheBody();
    Up({-0.28f, 0});  // prints ...
    Frames(3);
    Down({-0.28f, 0});  // ... and is pressed again at once
    if (c.dragAway)
      for (int i = 1; i <= 6; ++i) Move({-0.28f + 0.4f * i, 0.3f * i});
    else
      Up({-0.28f, 0});
    Seconds(0.6f);
    if (c.dragAway) Up({2.12f, 1.8f});
    Seconds(0.4f);
    EXPECT_EQ(Played("sticker_pullup") - pullups, 1);
    EXPECT_NEAR(go->transform().position().x, -3, 1e-4f);
    EXPECT_NEAR(go->transform().position().y, -3, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, 0.7f, 1e-4f);
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
    EXPECT_FALSE(sticker->m_Pressed);
  }
}

// Leaving the workshop right after a sticker was let go on the car prints it before the car
// is saved, and from then on the bar and the tool buttons take no touch.
TEST_F(PaintToolsTest, LeavingPrintsTheStickerJustLetGoAndStopsTheTools) {
  Build();
  MakeSticker();
  Down({-3, -3});
  DragStickerOntoTheBody();
  Up({-0.28f, 0});
  game::Mgr::Data()->car_ = std::make_shared<game::CarData>(0);
  game::Mgr::Level()->Event_BeforeLoad.Raise("selectexp");  // before the print is due
  ASSERT_EQ(game::Mgr::Data()->carDatas_.size(), 1u);
  std::optional<engine::Image> saved = game::Mgr::Data()->LoadBody(*game::Mgr::Data()->carDatas_[0]);
  ASSERT_TRUE(saved);
  int blue = 0;
  for (size_t i = 0; i + 3 < saved->rgba.size(); i += 4)
    blue += saved->rgba[i] == 0 && saved->rgba[i + 1] == 0 && saved->rgba[i + 2] == 255 && saved->rgba[i + 3] == 255;
  EXPECT_GT(blue, 0);
  EXPECT_EQ(blue, BluePixels());
  Seconds(0.5f);
  EXPECT_EQ(Played("sticker_pullup"), 1) << "printed once";

  const int colour = bar->m_CurrentID;
  Down({3, 4});  // swatch 3
  Up({3, 4});
  EXPECT_EQ(bar->m_CurrentID, colour);
  EXPECT_EQ(paint->GetDrawMode(), game::DrawMode::Stop);
  button->OnPress(true);  // the pencil button, as the toolkit delivers a press
  EXPECT_EQ(paint->GetDrawMode(), game::DrawMode::Stop);
}

}  // namespace
