// The grown-ups' corner on the shipped templates: the held key and its gate, the volumes, the
// pictures of a car, and the garage's backup, clearing and restore from the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_system.h"
#include "engine/image/png.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/services.h"
#include "game/core/volumes.h"
#include "game/grownups/car_pictures.h"
#include "game/grownups/grown_ups_button.h"
#include "game/grownups/grown_ups_panel.h"
#include "game/grownups/volume_slider.h"
#include "game/menus/photo_car.h"
#include "game/records/garage_backup.h"
#include "game/records/mgr_data.h"
#include "tests/game/promo/promo_fixture.h"

namespace {

namespace fs = std::filesystem;

// A painted body of the real size: a red left half, a blue right half, a clear band on top.
engine::Image Body(uint8_t shade) {
  const int w = game::kBodyPictureWidth, h = game::kBodyPictureHeight;
  // The zero fill leaves every pixel transparent, so rows 0 to 39, which the loop skips, form the
  // clear band.
  engine::Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = 40; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The shade changes only the weaker channel of each half, so cars saved with different
      // shades get different pictures while red and blue stay dominant.
      p[0] = x < w / 2 ? 230 : shade, p[1] = 40, p[2] = x < w / 2 ? shade : 230, p[3] = 255;
    }
  return image;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& start) {
  std::vector<fs::path> found;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().starts_with(start)) found.push_back(e.path());
  return found;
}

std::optional<engine::Image> Decode(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return engine::DecodePng(bytes, 8192);
}

// The tests work on the started app and reach the corner in two ways: through the held key and its
// gate, or straight through OpenPanel when only the panel matters. A test that calls Restart must
// call StartApp again itself, since SetUp runs once.
class GrownUpsCorner : public test::PromoFixture {
 protected:
  void SetUp() override { StartApp(); }

  // Saves cars through the game's own SaveCar, cycling through car numbers 0 to 3, each with a
  // wheel, a roof light and a rocket, so a picture has more to show than the body.
  void SaveCars(int count) {
    game::MgrData* data = game::Mgr::Data();
    data->InitCarDatas();
    for (int i = 0; i < count; ++i) {
      // Each save is stamped one minute after the one before. The lambda copies i because the
      // clock stays set after the loop has ended.
      data->clock = [i] { return std::time_t{1767225600} + 60 * i; };
      data->car_ = std::make_shared<game::CarData>(i % 4);
      data->car_->rightWheelID_ = 1;
      data->car_->topLightID_ = 0;
      data->car_->rockets_.push_back({0, {-2.2f, 0.4f, 0}, engine::Quat{}, 35});
      ASSERT_TRUE(data->SaveCar(Body(static_cast<uint8_t>(20 * i))));
    }
  }
  // Builds the key by hand with twelve dots in its ring, so over a two-second hold each dot stands
  // for a sixth of a second.
  game::GrownUpsButton* AddKey() {
    engine::GameObject* key = engine::UI::AddChild(uiRoot->gameObject(), "Grown-ups");
    auto* button = key->AddComponent<game::GrownUpsButton>();
    for (int i = 0; i < 12; ++i) button->ring_.push_back(engine::UI::AddChild(key, "Dot"));
    Frames(1);
    return button;
  }
  game::GrownUpsPanel* Panel() {
    auto panels = All<game::GrownUpsPanel>();
    return panels.empty() ? nullptr : panels[0];
  }
  // Calls the key's OpenPanel directly, without the hold or the gate. Call SaveCars before it when
  // the test expects the panel to have cards.
  game::GrownUpsPanel* OpenPanel() {
    game::GrownUpsButton* key = AddKey();
    engine::GameObject* panel = key->OpenPanel();
    EXPECT_TRUE(panel);
    Frames(1);
    return Panel();
  }
  // Runs the button's handler directly, with no pointer or hit test, so a click works wherever the
  // button lies on the screen.
  static void Click(engine::GameObject* o) {
    ASSERT_TRUE(o);
    o->GetComponent<engine::UIButton>()->OnClick();
  }
  int Lit(const game::GrownUpsButton* key) {
    int n = 0;
    for (const auto& dot : key->ring_) n += dot->activeSelf();
    return n;
  }
};

TEST_F(GrownUpsCorner, ATapOnTheKeyDoesNothingAndATwoSecondHoldAsksTheGate) {
  game::GrownUpsButton* key = AddKey();
  EXPECT_EQ(Lit(key), 0);
  key->OnPress(true);
  Run(0.3);
  key->OnPress(false);
  // Waiting longer than the two-second hold shows that the release stopped the count rather than
  // merely delaying the gate.
  Run(3);
  EXPECT_TRUE(All<game::NumLockView>().empty());
  EXPECT_EQ(Lit(key), 0);

  // Let go at 1.5 s: the ring empties and nothing opens.
  key->OnPress(true);
  // 1.05 s of the 2 s hold is 12 × 0.525 = 6.3 dots, so six whole dots are lit. The extra 0.05 s
  // keeps the check off the exact boundary.
  Run(1.05);
  EXPECT_EQ(Lit(key), 6);
  Run(0.45);
  key->OnPress(false);
  Run(1);
  EXPECT_TRUE(All<game::NumLockView>().empty());

  key->OnPress(true);
  // Just past two seconds, one gate opens and the ring empties while the key is still held. The
  // panel must wait until the gate is passed.
  Run(2.05);
  EXPECT_EQ(All<game::NumLockView>().size(), 1u);
  EXPECT_EQ(Lit(key), 0);
  EXPECT_FALSE(Panel());
  PassGate();
  ASSERT_TRUE(Panel());
  EXPECT_FALSE(Logged("open-url"));
}

TEST_F(GrownUpsCorner, TheVolumesAreHeardAtOnceAndKeptForTheNextRun) {
  game::GrownUpsPanel* panel = OpenPanel();
  ASSERT_TRUE(panel);
  game::VolumeSlider* music = nullptr;
  game::VolumeSlider* sound = nullptr;
  // The sliders are told apart by their flag, so the order in which they are found does not
  // matter.
  for (game::VolumeSlider* s : All<game::VolumeSlider>()) (s->music_ ? music : sound) = s;
  ASSERT_TRUE(music && sound);
  EXPECT_EQ(music->percent(), 100);
  engine::AudioSource* tune = game::Mgr::Audio()->Play("index_loop5_kids-having-a-good-time", true, 1, 1);
  ASSERT_TRUE(tune);
  // The flag puts this source under the music volume, while the pop below is left to follow the
  // sound volume.
  tune->music = true;
  tune->volume = 0.5f;
  engine::AudioSource* pop = game::Mgr::Audio()->MultPlay("button_press", 1);
  ASSERT_TRUE(pop);

  music->SetPercent(30);
  // Dragging the sound's knob left by 40 % of its track, in screen pixels.
  const float pixels = 0.4f * sound->width_ * static_cast<float>(engine::Screen::height()) / uiRoot->manualHeight;
  // Two drags of 20 % each must add up, taking the sound from 100 to 60. The pixel distance is
  // scaled by screen height over the UI's manual height to match the track's own units.
  sound->DragBy(-pixels / 2);
  sound->DragBy(-pixels / 2);
  EXPECT_EQ(sound->percent(), 60);
  // The slider multiplies the source's own volume: 0.5 × 0.3 = 0.15 for the tune and 1 × 0.6 for
  // the pop.
  EXPECT_NEAR(tune->heardVolume(), 0.15f, 1e-4);
  EXPECT_NEAR(pop->heardVolume(), 0.6f, 1e-4);
  // The knob's position is measured from the middle of the track, so 30 % lies at (0.3 − 0.5) ×
  // width.
  EXPECT_NEAR(music->knob_->transform().localPosition().x, -0.2f * music->width_, 1e-3);

  // The old engine goes here, and the panel, sliders and sources with it. Only values read afresh
  // from the new run may be checked below.
  Restart();
  StartApp();
  EXPECT_EQ(game::Volumes::Music(), 30);
  EXPECT_EQ(game::Volumes::Sound(), 60);
  EXPECT_NEAR(engine::AudioSystem::Get().musicVolume, 0.3f, 1e-6);
  EXPECT_NEAR(engine::AudioSystem::Get().soundVolume, 0.6f, 1e-6);
}

TEST_F(GrownUpsCorner, TheCarsPictureAndColouringPageAreTheCarAsTheGarageShowsIt) {
  SaveCars(1);
  game::GrownUpsPanel* panel = OpenPanel();
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->m_Cards.size(), 1u);
  game::CarCard* card = panel->m_Cards[0].Get();
  ASSERT_TRUE(card->body_->texture);
  const fs::path pictures = dataDir / "Pictures";
  EXPECT_EQ(game::PicturesDirectory(), pictures);

  // The model as the picture sees it: the garage's cell, settled.
  Click(card->picture_.Get());
  Run(0.6);
  auto photos = All<game::PhotoCar>();
  ASSERT_EQ(photos.size(), 1u);
  game::PhotoCar* model = photos[0];
  // The model exists only for a short while: it is found at 0.6 s, measured at 1.15 s once
  // settled, and must be gone by 1.35 s. Its bounds therefore have to be taken before the next
  // wait.
  Run(0.55);
  // The limits start inside out, so the first sprite replaces all four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int sprites = 0;
  for (engine::SpriteRenderer* r : model->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
    const engine::Bounds b = r->bounds();
    minX = std::min(minX, b.min.x), maxX = std::max(maxX, b.max.x);
    minY = std::min(minY, b.min.y), maxY = std::max(maxY, b.max.y);
    ++sprites;
  }
  EXPECT_GE(sprites, 5);  // body, two wheels, roof light, rocket
  // The picture has 100 pixels for each unit of the model at scale 1. Dividing by the world scale
  // undoes the garage cell's scaling, so a car 4 units wide at scale 1 gives 400 pixels plus the
  // 16 of margin.
  const float perUnit = 100.0f / model->transform().lossyScale().x;
  Run(0.2);
  EXPECT_TRUE(All<game::PhotoCar>().empty()) << "the model stays after its picture";
  const auto saved = FilesIn(pictures, "Toy car ");
  ASSERT_EQ(saved.size(), 1u);
  std::optional<engine::Image> picture = Decode(saved[0]);
  ASSERT_TRUE(picture);
  EXPECT_NEAR(picture->width, (maxX - minX) * perUnit + 16, 2.0);
  EXPECT_NEAR(picture->height, (maxY - minY) * perUnit + 16, 2.0);
  // The painted body shows: its red half on the left, its blue half on the right.
  auto at = [&](double fx, double fy) {
    // Takes fractions of the width and height, which must stay below 1 to remain inside the
    // picture.
    return &picture->rgba[(static_cast<size_t>(fy * picture->height) * picture->width +
                           static_cast<size_t>(fx * picture->width)) * 4];
  };
  EXPECT_EQ(at(0, 0)[3], 0);  // a corner is clear
  int red = 0, blue = 0;
  // About ninety points along the middle row are tested. Wheels or other pieces may cover some of
  // them, so more than ten clear hits of each colour are enough.
  for (double fx = 0.05; fx < 0.95; fx += 0.01) {
    const uint8_t* p = at(fx, 0.5);
    red += p[3] == 255 && p[0] > 200 && p[2] < 60;
    blue += p[3] == 255 && p[2] > 200 && p[0] < 60;
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);

  Click(card->colouring_.Get());
  Run(1.4);
  const auto pages = FilesIn(pictures, "Colouring page ");
  ASSERT_EQ(pages.size(), 1u);
  std::optional<engine::Image> page = Decode(pages[0]);
  ASSERT_TRUE(page);
  {  // it prints at A4: 300 dots per inch are 11811 per metre
    std::ifstream in(pages[0], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // In a PNG this chunk's four-letter name is followed by the horizontal and vertical densities,
    // four bytes each with the highest first, and then a unit byte where 1 means metres. 300 /
    // 0.0254 gives 11811.
    const size_t phys = bytes.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    auto word = [&](size_t from) {
      return (uint32_t(uint8_t(bytes[from])) << 24) | (uint32_t(uint8_t(bytes[from + 1])) << 16) |
             (uint32_t(uint8_t(bytes[from + 2])) << 8) | uint32_t(uint8_t(bytes[from + 3]));
    };
    EXPECT_EQ(word(phys + 4), 11811u);
    EXPECT_EQ(word(phys + 8), 11811u);
    EXPECT_EQ(bytes[phys + 12], 1);
  }
  ASSERT_EQ(page->width, game::kColouringPageWidth);
  ASSERT_EQ(page->height, game::kColouringPageHeight);
  // Only black and white; black only over the car's place on the page.
  const double scale = std::min(0.9 * page->width / picture->width, 0.9 * page->height / picture->height);
  // The picture is enlarged until it fills 90 % of the page in the tighter direction and is then
  // centred, so the leftover space is split evenly. These values map any picture point onto the
  // page.
  const double left = (page->width - picture->width * scale) / 2, top = (page->height - picture->height * scale) / 2;
  // A line reaches half its width beyond the outline it follows, and two more pixels allow for
  // rounding.
  const double slack = game::kOutlineHalfWidth + 2;
  size_t black = 0, outside = 0, grey = 0;
  for (int y = 0; y < page->height; ++y)
    for (int x = 0; x < page->width; ++x) {
      const uint8_t* p = &page->rgba[(static_cast<size_t>(y) * page->width + x) * 4];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255) {
        ++black;
        outside += x < left - slack || x > left + picture->width * scale + slack || y < top - slack ||
                   y > top + picture->height * scale + slack;
      } else {
        // Anything that is not exact opaque black must be exact opaque white, so a softened edge
        // or a transparent pixel counts as grey too.
        grey += !(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255);
      }
    }
  EXPECT_EQ(grey, 0u);
  EXPECT_EQ(outside, 0u);
  EXPECT_GT(black, 5000u);
  // Across the middle of the car, the line sits where the car's outline is.
  const int row = picture->height / 2;
  int first = -1, last = -1;
  // Finds the outermost pixels of the car in this row, taking alpha 128 and above as solid.
  for (int x = 0; x < picture->width; ++x)
    if (picture->rgba[(static_cast<size_t>(row) * picture->width + x) * 4 + 3] >= 128) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0);
  // Adding a half maps the middle of the picture row rather than its upper edge.
  const int pageRow = static_cast<int>(top + (row + 0.5) * scale);
  // The right edge is the far side of the last solid pixel, hence last + 1.
  for (int edge : {first, last + 1}) {
    const int px = static_cast<int>(left + edge * scale);
    bool line = false;
    // The line may sit a little to either side of the computed edge. Checking red alone is enough,
    // because the page was shown above to hold only black and white.
    for (int dx = -static_cast<int>(slack); dx <= slack; ++dx)
      line = line || page->rgba[(static_cast<size_t>(pageRow) * page->width + px + dx) * 4] == 0;
    EXPECT_TRUE(line) << "no line at the car's edge, page x " << px;
  }
  // Inside the body, away from its pieces, the paper stays white for the crayons.
  const int inside = static_cast<int>(left + (first + (last - first) * 0.3) * scale);
  EXPECT_EQ(page->rgba[(static_cast<size_t>(pageRow) * page->width + inside) * 4], 255);
}

TEST_F(GrownUpsCorner, ThePanelBacksUpClearsAfterAQuestionAndRestoresTheGarage) {
  SaveCars(3);
  game::MgrData* data = game::Mgr::Data();
  std::vector<std::string> names;
  // The names are copied now because clearing empties the list, and they are needed afterwards to
  // look for the files and to compare the restored cars.
  for (const auto& car : data->carDatas_) names.push_back(car->bodyName_);
  game::GrownUpsPanel* panel = OpenPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->m_Cards.size(), 3u);

  Click(panel->backup_.Get());
  EXPECT_EQ(FilesIn(dataDir / "Pictures", "Garage backup ").size(), 1u);
  EXPECT_NE(panel->status_->text.find("Backed up 3 cars"), std::string::npos) << panel->status_->text;

  // The first click only opens the question. Answering no must leave all three cars, and only yes
  // removes them together with their body pictures on disk.
  Click(panel->clear_.Get());
  EXPECT_TRUE(panel->clearAsk_->activeSelf());
  EXPECT_EQ(data->carDatas_.size(), 3u);
  Click(panel->clearNo_.Get());
  EXPECT_FALSE(panel->clearAsk_->activeSelf());
  EXPECT_EQ(data->carDatas_.size(), 3u);
  Click(panel->clear_.Get());
  Click(panel->clearYes_.Get());
  EXPECT_TRUE(data->carDatas_.empty());
  EXPECT_TRUE(panel->m_Cards.empty());
  for (const std::string& name : names) EXPECT_FALSE(fs::exists(dataDir / name)) << name;

  Click(panel->restore_.Get());
  EXPECT_NE(panel->status_->text.find("Restored 3 cars"), std::string::npos) << panel->status_->text;
  ASSERT_EQ(data->carDatas_.size(), 3u);
  // The restored cars must come back in their old order and under their old file names, not merely
  // in the same number.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(data->carDatas_[i]->bodyName_, names[i]);
  EXPECT_EQ(panel->m_Cards.size(), 3u);

  // Chinese grown-ups read the panel in Chinese.
  engine::Application::SetLanguageOverride("zh-CN");
  // All three cars are already back, so restoring again must add no duplicates: the message
  // reports 0 restored and 3 already there.
  Click(panel->restore_.Get());
  EXPECT_NE(panel->status_->text.find("已恢复 0 辆车，已有 3 辆"), std::string::npos) << panel->status_->text;
}

}  // namespace
