// A sticker on the sheet: dragged onto the car body and let go, it is pressed in, printed
// into the paint and a new one grows in its place; let go elsewhere it flies back. From the
// release on the body until the new one has begun to grow it takes no press, so one
// release prints once and no finger can grab a sticker that is about to jump back.
#pragma once

#include <memory>

#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/workshop/drag_object.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Builder;

class Paster final : public DragObject {
 public:
  std::shared_ptr<engine::Texture> texture_;  // the picture printed into the paint
  engine::WeakRef<MS_Builder> m_MgrScene;
  engine::Vec3 m_StartPos;  // its place on the sheet
  engine::WeakRef<engine::SpriteRenderer> m_Sprite;
  bool m_CanPaster = false;  // over the car body
  bool m_Printing = false;   // let go on the body: printing, then the new one appears
  bool m_PrintPending = false;  // the print itself is still to come

  // Prints now a print still to come (the workshop is left before it would have).
  void FinishPrint();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 protected:
  void OnPress(bool isDown) override;

 private:
  void Print();
  void AddSortingOrder(int delta);
};

void RegisterPaster(engine::Registry& r);

}  // namespace game
