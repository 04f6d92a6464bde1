// The feedback demo scene, loaded from content as the game would and tapped button by
// button: every press pulses and pops, and every button does its thing.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/register.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/gesture/register.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/render/render_system.h"
#include "engine/ui/demo/demo_button.h"
#include "engine/ui/demo/register.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_label.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

// Loads the whole demo scene for every test, with all component families it may use registered
// beforehand. Input goes in as pointer events, and results are read from the live components.
class DemoScene : public ::testing::Test {
 protected:
  DemoScene() {
    // Sets the size used for all screen coordinates here, and the width expected of the captured
    // image.
    engine::Screen::SetSize(1280, 720);
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAnimComponents();
    engine::RegisterParticleComponents();
    engine::RegisterGestureComponents();
    engine::RegisterUIComponents();
    engine::RegisterUIDemoComponents();
    engine::Content::RegisterTemplateKind();
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/content");
    // A constructor cannot use ASSERT macros to stop a test, so the outcome is stored and each
    // test asserts it first.
    loaded = engine::SceneManager::Get().LoadSceneNow("demo") != nullptr;
    engine.Frame(test::kFrame);  // the button grid lays out
  }
  // The content root is shared state beyond this fixture. It is reset here, in the destructor
  // body, before the engine member is destroyed.
  ~DemoScene() override { engine::Resources::Reset(); }

  // Taps the centre of a UI object and lets `frames` pass.
  void Tap(const char* path, int frames = 2) {
    // A failed ASSERT leaves only this helper and not the calling test, which goes on to its own
    // checks.
    engine::GameObject* o = engine::GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Camera* cam = engine::UIRoot::main()->camera();
    // Input is given in screen coordinates, so the object's world position goes through the UI
    // camera first.
    engine::Vec3 s = cam->WorldToScreenPoint(o->transform().position());
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, s.xy());
    // A frame between down and up lets the engine see the press before the release. A tap
    // therefore takes 1 + `frames` frames in total.
    engine.Frame(test::kFrame);
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, 0, s.xy());
    for (int i = 0; i < frames; ++i) engine.Frame(test::kFrame);
  }
  // An object may carry several audio sources, so all of them are searched. Clips are compared by
  // their full name: "button_press" has to match "Audios/button_press".
  static bool Playing(engine::GameObject* o, const std::string& clip) {
    for (auto* s : o->GetComponents<engine::AudioSource>())
      if (s->clip && s->clip->name == "Audios/" + clip && s->isPlaying()) return true;
    return false;
  }

  // Shares its name with the namespace. This works because a name in front of :: is looked up only
  // among namespaces, types and templates, so engine::Vec3 and engine.Frame can stand side by
  // side.
  engine::Engine engine;
  bool loaded = false;
};

TEST_F(DemoScene, EveryButtonAnswersWithMotionAndSound) {
  ASSERT_TRUE(loaded);
  // Big enough for a small finger: at least 1.2 world units under the default camera.
  for (const char* name : {"Move Star", "Dino Laugh", "Confetti Button", "Chime"}) {
    auto* sprite = engine::GameObject::Find(std::string("UI Root/Buttons/") + name)->GetComponent<engine::UISprite>();
    engine::Bounds b = sprite->bounds();
    EXPECT_GE(b.size().x, 1.2f) << name;
    EXPECT_GE(b.size().y, 1.2f) << name;
  }

  engine::GameObject* starButton = engine::GameObject::Find("UI Root/Buttons/Move Star");
  // Only one frame after the release, so that the pulse is caught while the button is still
  // enlarged.
  Tap("UI Root/Buttons/Move Star", 1);
  EXPECT_GT(starButton->transform().localScale().x, 1.0f);  // the pulse
  EXPECT_TRUE(Playing(starButton, "button_press"));
  // Gives the pulse time to return to normal size and the star time to finish its move to x = 6.
  for (int i = 0; i < 90; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(starButton->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(engine::GameObject::Find("Star")->transform().position().x, 6, 1e-3f);

  Tap("UI Root/Buttons/Dino Laugh");
  EXPECT_EQ(engine::GameObject::Find("Dino")->GetComponent<engine::Animator>()->currentState(), "Laugh");
  EXPECT_TRUE(Playing(engine::GameObject::Find("UI Root/Buttons/Dino Laugh"), "cartoon_pop_1"));

  auto* confetti = engine::GameObject::Find("Confetti")->GetComponent<engine::ParticleSystem>();
  // Checked before the tap, so that the 90 particles counted afterwards can only come from this
  // one press.
  EXPECT_EQ(confetti->particleCount(), 0);
  Tap("UI Root/Buttons/Confetti Button");
  EXPECT_EQ(confetti->particleCount(), 90);

  engine::GameObject* chime = engine::GameObject::Find("UI Root/Buttons/Chime");
  Tap("UI Root/Buttons/Chime");
  EXPECT_TRUE(Playing(chime, "confirm_studio"));
  // One press and release must count as a single click, not one for each event.
  EXPECT_EQ(chime->GetComponent<engine::DemoButton>()->clicks(), 1);
}

TEST_F(DemoScene, TheFingerLabelCountsFingersAndTheFrameDraws) {
  ASSERT_TRUE(loaded);
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {100, 600});
  // A second pointer id is a second finger. Neither is released, so both are still down when the
  // label is read.
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 1, {200, 600});
  engine.Frame(test::kFrame);
  engine.Frame(test::kFrame);
  EXPECT_EQ(engine::GameObject::Find("UI Root/Fingers")->GetComponent<engine::UILabel>()->text, "Fingers 手指: 2");
  // The request has to come before the frame that is to be captured; the image can be taken once
  // that frame has been drawn.
  engine::RenderSystem::Get().RequestCapture();
  engine.Frame(test::kFrame);
  engine::Image image;
  ASSERT_TRUE(engine::RenderSystem::Get().TakeCapture(image));
  EXPECT_EQ(image.width, 1280);
}

}  // namespace
