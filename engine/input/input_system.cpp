/*
 * Collects SDL events and injected ones in the TouchTracker's queue, then lets it work out the
 * frame. BeginFrame polls SDL and shows each event to the observers, then to HandleSdlEvent, which
 * converts it to our finger numbers, keys and bottom-left pixels. Touches and keys reach the game
 * only when NextFrame applies the queue; quitting, pausing and the mouse position take effect at
 * once.
 */
#include "engine/input/input_system.h"

#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_events.h"

namespace engine {

namespace {

// out is written only when the result is true, so the caller must test that before using it.
bool KeyFor(SDL_Keycode sym, KeyCode& out) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    case SDLK_RETURN: out = KeyCode::Return; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_BACKQUOTE: out = KeyCode::BackQuote; return true;
    case SDLK_TAB: out = KeyCode::Tab; return true;
    case SDLK_UP: out = KeyCode::UpArrow; return true;
    case SDLK_DOWN: out = KeyCode::DownArrow; return true;
    case SDLK_LEFT: out = KeyCode::LeftArrow; return true;
    case SDLK_RIGHT: out = KeyCode::RightArrow; return true;
    case SDLK_F1: out = KeyCode::F1; return true;
    default: return false;
  }
}

}  // namespace

InputSystem& InputSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<InputSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<InputSystem>());
}

void InputSystem::InjectPointer(PointerEvent::Kind kind, int finger, Vec2 position) {
  m_tracker.Push(PointerEvent{kind, finger, position});
}

void InputSystem::InjectKey(KeyCode key, bool down) { m_tracker.Push(KeyEvent{key, down}); }

// Gives an SDL finger a small number that it keeps until its Up. Numbers still in the tracker
// count as taken too, so a new finger does not get the number of one whose Ended touch is still
// listed. With 0 and 2 in use the next finger gets 1.
int InputSystem::FingerFor(SDL_FingerID id) {
  if (auto it = m_fingers.find(id); it != m_fingers.end()) return it->second;
  // The lowest number that no finger (nor the mouse, finger 0) holds.
  int n = 0;
  for (;;) {
    bool taken = m_tracker.Find(n) != nullptr;
    for (auto& [sdl, ours] : m_fingers) taken = taken || ours == n;
    if (!taken) break;
    ++n;
  }
  m_fingers[id] = n;
  return n;
}

Vec2 InputSystem::FromWindowPoint(int x, int y) const {
  // Mouse coordinates are window points; the screen is in pixels (high-DPI windows differ).
  float sx = 1, sy = 1;
  if (SDL_Window* window = PlatformSystem::Get().window()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A zero size would mean dividing by zero, so the scale then stays 1.
    if (w > 0 && h > 0) {
      sx = static_cast<float>(Screen::width()) / w;
      sy = static_cast<float>(Screen::height()) / h;
    }
  }
  // y is flipped because window points run down from the top. In a 400x300 window on an 800x600
  // screen, point (100, 50) becomes (200, 500).
  return {x * sx, Screen::height() - y * sy};
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  switch (e.type) {
    case SDL_QUIT: Engine::Current().RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Ends touches and held keys here, since their releases may not arrive while the game is
      // away.
      m_tracker.CancelAll();
      Engine::Current().SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::Current().SetPaused(false); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised, from the top-left.
      Vec2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
      int finger = FingerFor(e.tfinger.fingerId);
      auto kind = e.type == SDL_FINGERDOWN   ? PointerEvent::Kind::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                             : PointerEvent::Kind::Move;
      m_tracker.Push(PointerEvent{kind, finger, p});
      // Forgotten on the lift, or the number would stay taken for good.
      if (kind == PointerEvent::Kind::Up) m_fingers.erase(e.tfinger.fingerId);
      if (finger == 0) m_mousePosition = p;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events on some systems; they are counted once, as fingers.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      m_mousePosition = FromWindowPoint(e.button.x, e.button.y);
      m_tracker.Push(PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                  0, m_mousePosition});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      m_mousePosition = FromWindowPoint(e.motion.x, e.motion.y);
      m_tracker.Push(PointerEvent{PointerEvent::Kind::Move, 0, m_mousePosition});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key;
      // Repeats of a held key are pushed too; the tracker drops them.
      if (KeyFor(e.key.keysym.sym, key)) m_tracker.Push(KeyEvent{key, e.type == SDL_KEYDOWN});
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_tracker.CancelAll();
      break;
    default: break;
  }
}

void InputSystem::BeginFrame() {
  if (pumpSdlEvents && SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      SdlEventObservers().Raise(e);
      HandleSdlEvent(e);
    }
  }
  m_tracker.NextFrame();
  // Finger 0's touch has the last word: injected events do not set m_mousePosition, and an event
  // the tracker holds back would otherwise put the mouse ahead of its touch.
  if (const Touch* t = m_tracker.Find(0)) m_mousePosition = t->position;
}

}  // namespace engine
