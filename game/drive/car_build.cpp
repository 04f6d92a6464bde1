// Dressing the car from the record, seating the driver and hooking up the contacts.
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/fire.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

// The entry `index` of a template list; an index the list does not have falls back to
// the first entry, so an odd record still gives a whole car.
const engine::Prefab* Pick(const std::vector<std::shared_ptr<engine::Prefab>>& prefabs, int32_t index,
                           const char* kind) {
  // The list is checked for entries first, because the fallback to entry 0 further down needs an
  // entry to fall back to.
  if (prefabs.empty()) {
    engine::Log::Warning(std::string("The car has no ") + kind + " templates; the record's " + kind + " " +
                    std::to_string(index) + " is left out.");
    return nullptr;
  }
  // With three templates, 2 is used as it stands, while 3 and -1 both become 0. Callers that read
  // a negative number as "none" must test for it before they call, as InitCarData does for the
  // roof light.
  if (index < 0 || static_cast<size_t>(index) >= prefabs.size()) {
    engine::Log::Warning(std::string("The car has no ") + kind + " template " + std::to_string(index) + "; using " + kind +
                    " 0.");
    index = 0;
  }
  const engine::Prefab* prefab = prefabs[static_cast<size_t>(index)].get();
  // The fallback is tried only for an index outside the list. An entry that is there but empty
  // gives null, even when entry 0 would be usable, so callers have to handle null.
  if (!prefab || !prefab->root) {
    engine::Log::Warning(std::string("The car's ") + kind + " template " + std::to_string(index) + " is empty.");
    return nullptr;
  }
  return prefab;
}

// Position and rotation are relative to the piece's parent. The scale is set to one whatever the
// template had, so a piece takes its size from its parent.
void Place(engine::GameObject* piece, engine::Vec3 position, engine::Quat rotation) {
  piece->transform().SetLocalPosition(position);
  piece->transform().SetLocalRotation(rotation);
  piece->transform().SetLocalScale(engine::Vec3::One());
}

float RotationZ(const engine::GameObject& o) { return o.transform().eulerAngles().z; }

}  // namespace

// Swaps the body sprite for the record's picture. An empty name, a missing renderer or an
// unreadable picture leaves the sprite that is already there, and all of this is checked before a
// texture is made.
void Car::SetBodyPicture(const CarData& car) {
  if (car.bodyName_.empty()) return;
  engine::SpriteRenderer* renderer = body_ ? body_->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) {
    engine::Log::Warning("The car has no body sprite to show the picture " + car.bodyName_ + " on.");
    return;
  }
  MgrData* data = Mgr::Data();
  std::optional<engine::Image> picture = data ? data->LoadBody(car) : std::nullopt;
  // The row copy below trusts these sizes: a 200 by 100 picture must bring exactly 80000 bytes,
  // four per pixel. The width is widened to size_t first, so the product is not worked out in int,
  // where large sides could overflow.
  const bool whole = picture && picture->width > 0 && picture->height > 0 &&
                     picture->rgba.size() == static_cast<size_t>(picture->width) * picture->height * 4;
  if (!whole || picture->width > engine::Texture::kMaxSide || picture->height > engine::Texture::kMaxSide) {
    engine::Log::Warning("The body picture " + car.bodyName_ + " cannot be read; the car keeps its blank body.");
    return;
  }
  const int w = picture->width, h = picture->height;
  auto texture = std::make_shared<engine::Texture>(w, h, false);
  // Pictures keep rows from the top, textures from the bottom.
  std::vector<uint8_t> rows(picture->rgba.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  // Turns the picture upside down row by row: with a height of 3, row 0 is written to row 2, row 1
  // stays and row 2 goes to row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(picture->rgba.begin() + static_cast<std::ptrdiff_t>(stride * y), stride,
                rows.begin() + static_cast<std::ptrdiff_t>(stride * (h - 1 - y)));
  texture->LoadRawTextureData(rows);
  texture->name = car.bodyName_;
  renderer->sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                            {0.5f, 0.5f}, 100);
}

// Swaps one wheel and connects everything that refers to it. `slot` is a reference to the member,
// so assigning to it changes leftWheel_ or rightWheel_ itself.
void Car::PutOnWheel(const CarData& car, bool left) {
  auto& slot = left ? leftWheel_ : rightWheel_;
  const int32_t id = left ? car.leftWheelID_ : car.rightWheelID_;
  engine::WheelJoint2D* joint = (left ? leftWheelJoint_ : rightWheelJoint_).Get();
  engine::HingeJoint2D* spring = (left ? leftWheelSpring_ : rightWheelSpring_).Get();
  if (const engine::Prefab* prefab = Pick(wheelPrefabs_, id, "wheel")) {
    // The old wheel goes only once a usable template is known, so the car is not left without a
    // wheel when Pick returns null.
    if (slot) engine::Engine::Current().Destroy(slot.Get());
    engine::GameObject* wheel = engine::Instantiate(*prefab, gameObject());
    // The wheel sits at the car's own origin and keeps the rotation its template gave it.
    Place(wheel, {}, wheel->transform().localRotation());
    slot = wheel;
  }
  // Without a usable template the placeholder wheel stays on.
  engine::Rigidbody2D* body = slot ? slot->GetComponent<engine::Rigidbody2D>() : nullptr;
  // Both joints were tied to the body of the earlier wheel and must be moved to the new one, or
  // the new wheel would not be held by them. A wheel without a rigid body passes null on to the
  // joints.
  if (joint) joint->SetConnectedBody(body);
  if (spring) spring->SetConnectedBody(body);
  // Index 0 is the left wheel and 1 the right. AccForce and AccImpulse push these bodies, and
  // CarSafetyNet compares them at each step to notice a swapped wheel, so the array has to change
  // together with the slot.
  m_Wheels[left ? 0 : 1] = body;
}

// The new piece becomes a child of the car but still has the template's pose; the caller places
// it. Null means there was no usable template, and the caller goes on to the next decoration.
engine::GameObject* Car::AddDecoration(const std::vector<std::shared_ptr<engine::Prefab>>& prefabs, int32_t id,
                                       const char* kind) {
  const engine::Prefab* prefab = Pick(prefabs, id, kind);
  return prefab ? engine::Instantiate(*prefab, gameObject()) : nullptr;
}

// Dresses the car from the current record. It has to run before OnLandListener, which subscribes
// to the wheel objects it finds at that moment; wheels put on later would not report their
// contacts to the car.
void Car::InitCarData() {
  MgrData* data = Mgr::Data();
  if (!data || !data->car_) {
    // Nothing below runs without a record, so wheels, roof light and flame stay as the template
    // has them.
    engine::Log::Warning("There is no current car record; the car drives as its template.");
    return;
  }
  const CarData& car = *data->car_;
  SetBodyPicture(car);

  // A negative number leaves the roof light alone. The test has to come before Pick, which would
  // turn -1 into template 0.
  if (car.topLightID_ >= 0) {
    if (const engine::Prefab* prefab = Pick(topLightPrefabs_, car.topLightID_, "roof light")) {
      if (topLight_) engine::Engine::Current().Destroy(topLight_.Get());
      // Without a mount the light hangs on the car object itself, at its origin.
      engine::GameObject* mount = topLightPos_ ? topLightPos_.Get() : gameObject();
      engine::GameObject* light = engine::Instantiate(*prefab, mount);
      Place(light, {}, light->transform().localRotation());
      topLight_ = light;
    }
  }

  PutOnWheel(car, true);
  PutOnWheel(car, false);

  for (const DecorateData& d : car.rockets_) {
    engine::GameObject* rocket = AddDecoration(rocketPrefabs_, d.id_, "rocket");
    if (!rocket) continue;
    Place(rocket, d.pos_, d.rot_);
    if (auto* sprite = rocket->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = d.ord_;
    // The rocket's first child is taken as its flame. It is drawn one step behind the rocket: a
    // rocket with order 5 gets a flame with order 4.
    if (rocket->transform().childCount() > 0) {
      engine::GameObject* flame = rocket->transform().GetChild(0)->gameObject();
      if (auto* sprite = flame->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = d.ord_ - 1;
      flame->AddComponent<Fire>();
    }
  }
  // Holds references, not copies. Both lists belong to the record and the car, which outlive the
  // loop below.
  struct Kind {
    const std::vector<DecorateData>& list;
    const std::vector<std::shared_ptr<engine::Prefab>>& prefabs;
    const char* name;
  };
  for (const Kind& kind : {Kind{car.smokes_, smokePrefabs_, "smoke"}, Kind{car.props_, propPrefabs_, "prop"}}) {
    for (const DecorateData& d : kind.list) {
      engine::GameObject* piece = AddDecoration(kind.prefabs, d.id_, kind.name);
      if (!piece) continue;
      Place(piece, d.pos_, d.rot_);
      if (auto* sprite = piece->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = d.ord_;
    }
  }
  // The boost flame stays hidden until AccImpulse starts IE_Flame, which shows it and hides it
  // again.
  if (flame_) flame_->SetActive(false);
}

// Seats the driver on the rocker, or on the car itself when there is no rocker. m_DinoAnim stays
// unset when there is no template, which is why the reactions test it before each use.
void Car::InitDino() {
  if (!dinoPrefab_ || !dinoPrefab_->root) {
    engine::Log::Warning("The car has no driver template.");
    return;
  }
  engine::GameObject* dino = engine::Instantiate(*dinoPrefab_);
  dino->transform().SetLocalScale(m_Transform->localScale());
  if (rocker_) dino->transform().SetParent(&rocker_->transform(), true);
  else dino->transform().SetParent(m_Transform, true);
  // Set after the parent, because the seat position is measured from the rocker or the car and not
  // from the world.
  dino->transform().SetLocalPosition({m_DinoPos.x, m_DinoPos.y, 0});
  m_DinoAnim = dino->GetComponentInChildren<engine::Animator>(true);
  if (m_DinoAnim) m_DinoAnim->SetBool("IsDriving", false);

  // The timed call keeps a weak reference, so a call that comes after the car is gone finds null
  // and does nothing.
  engine::WeakRef<Car> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->RandomMethod(
        gameObject(),
        [self](float interval) {
          Car* car = self.Get();
          if (!car || !car->m_DinoAnim) return;
          // Idle clips start only when m_StopTime lies more than 8 seconds back: with a stop time
          // of 20, the first can come after 28. Asking for the "Drive" state keeps them from
          // cutting off another clip that is still running. An interval of 6 plays "Sleep", one of
          // 4 plays "Doubt".
          if (static_cast<float>(engine::GameTime().time) - car->m_StopTime > 8 && car->m_DinoAnim->IsInState("Drive"))
            car->m_DinoAnim->Play(interval > 5 ? "Sleep" : "Doubt");
        },
        3, 7);
}

// Hooks the car, its wheels and the terrain detector up to their contact relays. Each handler
// looks the car up through a weak reference, as the relays sit on objects of their own. Calling
// this twice would subscribe each handler twice and, for example, count terrain time double.
void Car::OnLandListener() {
  engine::WeakRef<Car> self = this;
  Collider2DEvent* own = Collider2DEvent::Get(gameObject());
  own->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    Car* car = self.Get();
    if (!car || !other || !other->IsAlive()) return;
    engine::GameObject* o = other->gameObject();
    // Rolling slowly into these triggers leaves the driver calm; only a speed above 3 sets off the
    // reaction, and Surprise limits how often it plays.
    if ((o->CompareTag("AO") || o->CompareTag("Water")) && car->Speed() > 3) car->Surprise();
    if (o->CompareTag("LianZi"))
      if (MgrAudio* audio = Mgr::Audio()) audio->RandomPlay({"chain_1", "chain_2", "chain_3", "chain_4"}, false);
  });

  // Both wheels write the same flag. When one wheel leaves the ground the flag goes false, and the
  // next stay report of the other wheel sets it again. Contacts with a "Tether" do not count as
  // touching anything.
  for (engine::GameObject* wheel : {leftWheel_.Get(), rightWheel_.Get()}) {
    if (!wheel) continue;
    Collider2DEvent* relay = Collider2DEvent::Get(wheel);
    relay->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
      if (Car* car = self.Get(); car && c.gameObject && !c.gameObject->CompareTag("Tether")) car->m_TouchCollider = true;
    });
    relay->Event_ColliderExit2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
      if (Car* car = self.Get(); car && c.gameObject && !c.gameObject->CompareTag("Tether")) car->m_TouchCollider = false;
    });
    relay->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      Car* car = self.Get();
      if (car && other && other->IsAlive() && !other->gameObject()->CompareTag("Tether")) car->m_TouchCollider = false;
    });
    // The landing sound depends on m_TouchCollider still being false here, which tells a landing
    // from a wheel that was already touching something.
    relay->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
      if (Car* car = self.Get()) car->OnWheelCollisionEnter(c.gameObject);
    });
  }

  if (engine::GameObject* detector = terrainDetection_.Get()) {
    Collider2DEvent* relay = Collider2DEvent::Get(detector);
    // Each stay report adds the length of one physics step: with steps of 0.02 s, 50 reports make
    // 1 second. Leaving a "Terrain" trigger starts the count from 0 again.
    relay->Event_TriggerStay2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      Car* car = self.Get();
      if (car && other && other->IsAlive() && other->gameObject()->CompareTag("Terrain"))
        car->TerrainDetectionTime += engine::GameTime().fixedDeltaTime;
    });
    relay->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      Car* car = self.Get();
      if (car && other && other->IsAlive() && other->gameObject()->CompareTag("Terrain")) car->TerrainDetectionTime = 0;
    });
  }
}

// Picks sounds and reactions for a wheel that has just touched something. The tests are separate,
// so one contact can set off more than one of them.
void Car::OnWheelCollisionEnter(engine::GameObject* other) {
  if (other && other->CompareTag("Tether")) return;
  MgrAudio* audio = Mgr::Audio();
  auto play = [audio](const char* clip) {
    if (audio) audio->Play(clip);
  };
  // A car without a rigid body counts as not falling, so the landing sound stays off.
  const float vy = m_Rigidbody ? m_Rigidbody->velocity().y : 0.0f;
  // Sounds for a real drop only: nothing touched before, falling faster than 3, and the default
  // drive mode. At -2 the landing is silent, at -4 it is heard.
  if (other && !m_TouchCollider && vy < -3 && m_DriveMode == DriveMode::Default) play("car_falldown_hit");
  if (!other) return;
  // The bridge has to be turned by more than 5 degrees; a level one gives no reaction.
  if (other->CompareTag("SingleBridge") && RotationZ(*other) > 5) {
    Surprise();
    play("car_falldown_hit");
  }
  if (other->CompareTag("Hit") && Speed() > 6) {
    play("car_falldown_hit");
    Surprise();
  }
  if (other->CompareTag("CenterBridge") && Speed() > 5) play("wood_rotate");
}

}  // namespace game
