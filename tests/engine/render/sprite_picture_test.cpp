// A tree of sprites drawn into a picture on the CPU: placement, turns, flips, scale, tint and
// the order of drawing, and which piece each pixel shows.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/sprite_picture.h"
#include "tests/engine/render/scene_helpers.h"

namespace {

// 40 x 20 pixels (0.4 x 0.2 units): the left half red, the right half blue.
std::shared_ptr<engine::Sprite> RedBlue() {
  auto texture = std::make_shared<engine::Texture>(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      texture->pixels()[static_cast<size_t>(y) * 40 + x] = x < 20 ? engine::Color32{255, 0, 0, 255}
                                                                     : engine::Color32{0, 0, 255, 255};
  return engine::Sprite::Create(texture, {0, 0, 40, 20});
}

struct Pixel {
  int r, g, b, a;
};
Pixel At(const engine::SpritePicture& p, int x, int y) {
  const uint8_t* d = &p.image.rgba[(static_cast<size_t>(y) * p.image.width + x) * 4];
  return {d[0], d[1], d[2], d[3]};
}

TEST(SpritePicture, ASpriteLandsTurnedFlippedAndScaledAsTheScreenShowsIt) {
  struct Case {
    const char* what;
    float degrees;
    engine::Vec3 scale;
    bool flipX;
    int width, height;          // without the margin
    int leftX, leftY;           // a pixel that shows the texture's left end
    bool leftIsRed;
  };
  const Case cases[] = {
      {"as it is", 0, {1, 1, 1}, false, 40, 20, 2, 10, true},
      {"flipped", 0, {1, 1, 1}, true, 40, 20, 2, 10, false},
      {"twice as large", 0, {2, 2, 1}, false, 80, 40, 3, 20, true},
      // A quarter turn to the left: the texture's left end is at the bottom.
      {"a quarter turn", 90, {1, 1, 1}, false, 20, 40, 10, 37, true},
      {"mirrored by scale", 0, {-1, 1, 1}, false, 40, 20, 2, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine engine;
    engine::SpriteRenderer* r = test::AddSprite("Piece", RedBlue(), {3, -2, 0});
    r->flipX = c.flipX;
    r->gameObject()->transform().SetLocalEulerAngles({0, 0, c.degrees});
    r->gameObject()->transform().SetLocalScale(c.scale);
    const engine::SpritePicture p = engine::DrawSpriteTree(*r->gameObject(), 100, 4);
    ASSERT_EQ(p.image.width, c.width + 8);
    ASSERT_EQ(p.image.height, c.height + 8);
    const Pixel left = At(p, c.leftX + 4, c.leftY + 4);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(left.r == 255 && left.b == 0, c.leftIsRed);
    EXPECT_EQ(left.b == 255 && left.r == 0, !c.leftIsRed);
    EXPECT_EQ(At(p, 1, 1).a, 0);  // the margin is clear
    EXPECT_EQ(p.parts[static_cast<size_t>(c.leftY + 4) * p.image.width + c.leftX + 4], 1);
    EXPECT_EQ(p.parts[0], 0);
  }
}

TEST(SpritePicture, HigherOrdersCoverLowerOnesTintsAndHiddenPiecesCount) {
  engine::Engine engine;
  engine::SpriteRenderer* body = test::AddSprite("Body", RedBlue());
  body->sortingOrder = 5;
  engine::SpriteRenderer* sticker = test::AddSprite("Sticker", test::SolidSprite({255, 255, 255, 255}, 10));
  sticker->gameObject()->transform().SetParent(&body->gameObject()->transform(), false);
  sticker->sortingOrder = 9;
  sticker->color = {0, 1, 0, 0.5f};  // half see-through green
  engine::SpriteRenderer* under = test::AddSprite("Under", test::SolidSprite({0, 0, 0, 255}, 10));
  under->gameObject()->transform().SetParent(&body->gameObject()->transform(), false);
  under->gameObject()->transform().SetLocalPosition({0.1f, 0, 0});
  under->sortingOrder = 1;  // behind the body: drawn, then covered
  engine::SpriteRenderer* off = test::AddSprite("Off", test::SolidSprite({0, 0, 0, 255}, 100));
  off->gameObject()->transform().SetParent(&body->gameObject()->transform(), false);
  off->gameObject()->SetActive(false);

  const engine::SpritePicture p = engine::DrawSpriteTree(*body->gameObject(), 100, 0);
  ASSERT_EQ(p.image.width, 40);  // the inactive 1-unit square adds nothing
  ASSERT_EQ(p.image.height, 20);
  const Pixel centre = At(p, 19, 10);  // the sticker over the red half: red and green, blended
  EXPECT_NEAR(centre.r, 128, 2);
  EXPECT_NEAR(centre.g, 128, 2);
  EXPECT_EQ(centre.a, 255);
  const Pixel covered = At(p, 30, 10);
  EXPECT_EQ(covered.b, 255) << "the piece behind the body shows through";
  // Pieces in drawing order: under 1, body 2, sticker 3.
  EXPECT_EQ(p.parts[10 * 40 + 30], 2);
  EXPECT_EQ(p.parts[10 * 40 + 19], 3);
  EXPECT_EQ(engine::DrawSpriteTree(*off->gameObject(), 100).image.width, 0);
}

}  // namespace
