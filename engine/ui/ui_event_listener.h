// Callbacks for the touch events of one object, for code that does not want a
// behaviour of its own: UIEventListener::Get(swatch)->onPress.Subscribe(...).
// Each callback gets the object and the event's argument.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/ui_events.h"

namespace engine {

class UIEventListener final : public Behaviour, public UIEventHandler {
 public:
  // The object's listener, added when it has none.
  static UIEventListener* Get(GameObject* object);

  Event<GameObject*> onClick;
  Event<GameObject*, bool> onPress;
  Event<GameObject*> onDragStart;
  Event<GameObject*, Vec2> onDrag;
  Event<GameObject*> onDragEnd;
  Event<GameObject*, GameObject*> onDragOver;
  Event<GameObject*, GameObject*> onDragOut;
  Event<GameObject*, GameObject*> onDrop;

  void Awake() override;
  void OnPress(bool isDown) override { onPress.Raise(gameObject(), isDown); }
  void OnClick() override { onClick.Raise(gameObject()); }
  void OnDragStart() override { onDragStart.Raise(gameObject()); }
  void OnDrag(Vec2 delta) override { onDrag.Raise(gameObject(), delta); }
  void OnDragEnd() override { onDragEnd.Raise(gameObject()); }
  void OnDragOver(GameObject* dragged) override { onDragOver.Raise(gameObject(), dragged); }
  void OnDragOut(GameObject* dragged) override { onDragOut.Raise(gameObject(), dragged); }
  void OnDrop(GameObject* dragged) override { onDrop.Raise(gameObject(), dragged); }
};

}  // namespace engine
