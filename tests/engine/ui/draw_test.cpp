// Headless frames read back: a sprite widget and a label must really reach the screen.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/render/render_system.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

// Screen y grows upwards while image rows start at the top, so y is flipped: in an image 720 high,
// y = 0 is row 719. Each pixel takes four bytes. The point must lie inside the image, as it is
// used as an index without a check.
engine::Color32 PixelAt(const engine::Image& image, engine::Vec2 screen) {
  int x = static_cast<int>(screen.x), yFromTop = image.height - 1 - static_cast<int>(screen.y);
  const uint8_t* p = &image.rgba[(static_cast<size_t>(yFromTop) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Adds real content and a known background to the shared UI scene, and offers helpers that draw
// one frame and inspect its pixels.
class UIDrawing : public test::UIScene {
 protected:
  UIDrawing() {
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/content");
    // Opaque black, so any colour found in a capture was put there by a widget, and a
    // half-transparent white comes out as mid grey.
    mainCamera->backgroundColor = {0, 0, 0, 1};
  }
  ~UIDrawing() override { engine::Resources::Reset(); }
  // Asks for the capture first, then draws the frame that fills it. Widgets set up before the call
  // are therefore part of the image.
  engine::Image Capture() {
    engine::RenderSystem::Get().RequestCapture();
    engine.Frame(test::kFrame);
    engine::Image image;
    EXPECT_TRUE(engine::RenderSystem::Get().TakeCapture(image));
    return image;
  }
  // Count of pixels brighter than `level` in every channel, in a screen box.
  static int BrightPixels(const engine::Image& image, engine::Vec2 lo, engine::Vec2 hi, int level = 200) {
    int n = 0;
    // The upper edges are not included, so a box from 10 to 12 covers columns 10 and 11.
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
        engine::Color32 c = PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
        // Adds 1 only when all three channels are above the level, so pure red or green pixels do
        // not count as bright.
        n += c.r > level && c.g > level && c.b > level;
      }
    return n;
  }
};

TEST_F(UIDrawing, ASpriteWidgetAndALabelAppearOverTheWorld) {
  engine::GameObject* sprite = engine::UI::AddChild(root->gameObject(), "Red");
  sprite->transform().SetLocalPosition({-300, 0, 0});
  auto* w = sprite->AddComponent<engine::UISprite>();
  w->sprite = test::SolidSprite({255, 0, 0, 255});
  // Centred at x = -300, the widget covers x from -400 to -200 and y from -100 to 100. The check
  // at y = 150 is therefore 50 units above its edge.
  w->width = w->height = 200;

  engine::GameObject* text = engine::UI::AddChild(root->gameObject(), "Title");
  text->transform().SetLocalPosition({300, 0, 0});
  auto* label = text->AddComponent<engine::UILabel>();
  label->text = "Go 你好";
  label->fontSize = 120;

  engine::Image image = Capture();
  ASSERT_EQ(image.width, 1280);
  engine::Color32 red = PixelAt(image, ScreenOfUI({-300, 0}));
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(PixelAt(image, ScreenOfUI({-300, 150})).r, 0);  // above the widget: background
  // The label's glyphs light up its box and nothing outside it.
  engine::Vec2 size = label->size();
  ASSERT_GT(size.x, 100);
  // The label is centred on x = 300, so half its measured size on each side gives the corners of
  // its box on the screen.
  engine::Vec2 lo = ScreenOfUI({300 - size.x / 2, -size.y / 2}), hi = ScreenOfUI({300 + size.x / 2, size.y / 2});
  EXPECT_GT(BrightPixels(image, lo, hi), 200);
  // The strip starts 2 pixels beyond the right edge, which leaves room for rounding, and ends 60
  // pixels beyond it.
  EXPECT_EQ(BrightPixels(image, {hi.x + 2, lo.y}, {hi.x + 60, hi.y}), 0);
}

TEST_F(UIDrawing, DepthDecidesWhichWidgetCoversTheOther) {
  // Both squares have the same size and the same centre, so the depth is what must decide which
  // colour shows in the middle.
  auto make = [&](const char* name, engine::Color32 color, int depth) {
    engine::GameObject* o = engine::UI::AddChild(root->gameObject(), name);
    auto* w = o->AddComponent<engine::UISprite>();
    w->sprite = test::SolidSprite(color);
    w->width = w->height = 200;
    w->SetDepth(depth);
  };
  // Green is made first but has the greater depth. If creation order decided, the later blue
  // square would cover it and the test would fail.
  make("Green", {0, 255, 0, 255}, 5);
  make("Blue", {0, 0, 255, 255}, 2);
  engine::Color32 c = PixelAt(Capture(), ScreenOfUI({0, 0}));
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.b, 0);
}

TEST_F(UIDrawing, APanelCutsItsWidgetsToTheClipRectangleAndFadesThem) {
  engine::GameObject* panelObject = engine::UI::AddChild(root->gameObject(), "Panel");
  auto* panel = panelObject->AddComponent<engine::UIPanel>();
  panel->clipping = true;
  // The clip reaches 100 units to each side of the centre, while the widget reaches 300. The point
  // x = 200 is thus inside the widget but outside the clip, and must show the background.
  panel->clipSize = {200, 200};
  panel->alpha = 0.5f;
  engine::GameObject* o = engine::UI::AddChild(panelObject, "Wide");
  auto* w = o->AddComponent<engine::UISprite>();
  w->sprite = test::SolidSprite({255, 255, 255, 255});
  w->width = 600;
  w->height = 100;
  engine::Image image = Capture();
  // White at alpha 0.5 over black is 255 * 0.5 = 127.5; the tolerance of 2 allows for rounding.
  EXPECT_NEAR(PixelAt(image, ScreenOfUI({0, 0})).r, 128, 2);     // half faded
  EXPECT_EQ(PixelAt(image, ScreenOfUI({200, 0})).r, 0);          // cut away
}

TEST(UIFonts, ChineseTextPicksTheChineseFont) {
  // This test has no fixture, so it makes its own engine and has to set and reset the content root
  // itself.
  engine::Engine engine;
  engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/content");
  EXPECT_EQ(engine::Fonts::FontFor("Car 123", ""), engine::Fonts::kLatin);
  EXPECT_EQ(engine::Fonts::FontFor("小车", ""), engine::Fonts::kChinese);
  // A font that is named outright wins over the choice made from the characters.
  EXPECT_EQ(engine::Fonts::FontFor("小车", "Fonts/DejaVuSans.ttf"), "Fonts/DejaVuSans.ttf");
  EXPECT_EQ(engine::Fonts::Render("", "", 40), nullptr);
  EXPECT_EQ(engine::Fonts::Render("x", "../../etc/passwd", 40), nullptr);  // refused name
  auto texture = engine::Fonts::Render("小车", "", 40);
  ASSERT_NE(texture, nullptr);
  // Two characters at size 40 must come out wider than one, which shows that both were drawn into
  // the texture.
  EXPECT_GT(texture->width(), 40);
  engine::Resources::Reset();
}

}  // namespace
