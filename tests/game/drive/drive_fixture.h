// An adventure of the drive fixtures with the current car in it, every sound the car
// plays, and fingers injected through the input system.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/records/mgr_data.h"
#include "tests/game/clip_source.h"
#include "tests/game/game_fixture.h"

namespace test {

class DriveFixture : public GameFixture {
 protected:
  using State = game::Car::DriveState;

  DriveFixture() {
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/drive");
    std::map<std::string, double> clips;
    for (const char* name :
         {"engine_loop_low", "engine_start", "engine_stop", "engine_rev", "digger_brakes", "gas_release",
          "car_falldown_hit", "wood_rotate", "chain_1", "chain_2", "chain_3", "chain_4", "scene_end",
          "kids_good_time_1loop.mp3", "kids_good_time_2loop", "kids_good_time_3loop.mp3", "kids_good_time_4loop.mp3"})
      clips[name] = 1.0;
    engine::Resources::AddSource(std::make_shared<ClipSource>(clips));
    engine::Screen::SetSize(1280, 720);
  }

  // Loads the adventure with `record` as the current car and runs its first frame.
  game::Car* Drive(const game::CarData& record, const std::string& scene = "exp_flat") {
    game::Mgr::Data()->car_ = std::make_shared<game::CarData>(record);
    engine::SceneManager::Get().LoadSceneNow(scene);
    exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp) return nullptr;
    Frames(1);
    car = exp->car_.Get();
    return car;
  }
  // Lets the car drop onto the ground and come to rest.
  void Settle() { Frames(90); }

  engine::Rigidbody2D* Body() const { return car->m_Rigidbody.Get(); }
  engine::Rigidbody2D* LeftWheel() const { return car->m_Wheels[0].Get(); }
  // Screen pixels of a world point through the main camera.
  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  engine::Vec3 CarPosition() const { return car->transform().position(); }
  // A point of the screen's top row beside the car: left of it (dx < 0) or right.
  engine::Vec2 Beside(float dx) const {
    engine::Vec2 s = ScreenOf(CarPosition());
    return {s.x + dx, static_cast<float>(engine::Screen::height()) - 5};
  }
  void Down(engine::Vec2 screen, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, finger, screen);
    Frames(1);
  }
  void Up(engine::Vec2 screen, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, finger, screen);
    Frames(1);
  }
  void Roll(float vx) {
    Body()->SetVelocity({vx, 0});
    for (auto& wheel : car->m_Wheels) wheel->SetVelocity({vx, 0});
  }
  bool WheelsLocked() const { return car->m_Wheels[0]->freezeRotation() && car->m_Wheels[1]->freezeRotation(); }
  void RunFor(double seconds) {
    const double until = engine->time.time + seconds;
    while (engine->time.time + 1e-6 < until) Frames(1);
  }

  game::MS_Exp* exp = nullptr;
  game::Car* car = nullptr;
};

}  // namespace test
