/*
 * Turns a sticker's release over the car body into one print in the paint. The trigger callbacks
 * keep a flag saying whether the sticker overlaps the body, and the release reads it: set, it
 * schedules the print and then the reset; clear, it tweens the sticker back. The print can also be
 * forced early, and a pending flag shared by both routes keeps it single.
 */
#include "game/workshop/paster.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/paint/area_paint.h"
#include "game/workshop/car_model.h"
#include "game/workshop/delayed_step.h"
#include "game/workshop/ms_builder.h"

namespace game {

namespace {

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(clip, 1, 1);
}

// The body is recognised by its object name alone, so renaming that object would stop stickers
// from printing.
bool IsCarBody(const engine::Collider2D* other) { return other && other->gameObject()->name() == "CarBody"; }

}  // namespace

void Paster::Start() {
  m_MgrScene = dynamic_cast<MS_Builder*>(Mgr::Scene());
  m_StartPos = transform().localPosition();
  m_Sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void Paster::OnTriggerEnter2D(engine::Collider2D* other) {
  if (IsCarBody(other)) m_CanPaster = true;
}

void Paster::OnTriggerExit2D(engine::Collider2D* other) {
  if (IsCarBody(other)) m_CanPaster = false;
}

// Changes are relative so that overlapping drags still balance: grabbed again while flying back,
// an order of 5 goes 15, 25, then 15 when the first delayed step runs, and 5 after the second
// release.
void Paster::AddSortingOrder(int delta) {
  if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->sortingOrder += delta;
}

void Paster::OnPress(bool isDown) {
  if (m_Printing) return;
  if (!OwnsEvent(isDown)) return;  // another finger: the base ignores it too
  engine::GameObject* self = gameObject();
  if (isDown) {
    PlayOnce("sticker_pulloff");
    AddSortingOrder(10);
    engine::TweenScale::Begin(self, 0.2f, {1, 1, 1});
    DragObject::OnPress(true);
    return;
  }
  if (m_CanPaster) {
    m_Printing = true;
    m_PrintPending = true;
    if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(self, 0.2f, 1.2f);
    After(0.2f, this, [this] { Print(); });
    // Must come later than the print at 0.2 s, which reads the sticker's current position;
    // resetting first would print at the sheet.
    After(0.25f, this, [this] {
      m_Printing = false;
      // The sheet never runs out: a new sticker grows where this one was.
      if (TimedCalls* tool = Mgr::Tool()) tool->StopScaleTween(gameObject());
      transform().SetLocalPosition(m_StartPos);
      transform().SetLocalScale({0, 0, 0});
      engine::TweenScale::Begin(gameObject(), 0.2f, engine::Vec3::One() * 0.7f);
      AddSortingOrder(-10);
    });
  } else {
    engine::TweenPosition::Begin(self, 0.3f, m_StartPos);
    engine::TweenScale::Begin(self, 0.3f, engine::Vec3::One() * 0.7f);
    After(0.3f, this, [this] { AddSortingOrder(-10); });
  }
  DragObject::OnPress(false);
}

void Paster::FinishPrint() { Print(); }

void Paster::Print() {
  // Whichever comes first, the timer or FinishPrint, clears the flag, and the later call does
  // nothing.
  if (!m_PrintPending) return;
  m_PrintPending = false;
  PlayOnce("sticker_pullup");
  MS_Builder* builder = m_MgrScene.Get();
  if (!builder) return;
  if (AreaPaint* paint = builder->areaPaint_.Get(); paint && texture_) {
    paint->UsePaster(texture_, false);
    paint->Paster(transform().position());
  }
  if (CarModel* car = builder->carModel_.Get()) car->BindingAction();
}

void RegisterPaster(engine::Registry& r) {
  r.Register<Paster, DragObject>("Paster")
      .Field("_Texture", &Paster::texture_)
      .State("m_StartPos", &Paster::m_StartPos)
      .State("m_CanPaster", &Paster::m_CanPaster)
      .State("m_Printing", &Paster::m_Printing);
}

}  // namespace game
