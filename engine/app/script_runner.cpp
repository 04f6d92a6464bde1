#include "engine/app/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>

#include "engine/app/object_values.h"
#include "engine/app/selector.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr float kDefaultTimeout = 10.0f;
constexpr size_t kMaxLogLines = 20000;

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseFinger(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || v < 0 || v > 9) return false;
  out = static_cast<int>(v);
  return true;
}

bool KeyByName(const std::string& name, KeyCode& out) {
  static const std::map<std::string, KeyCode> kKeys = {
      {"escape", KeyCode::Escape},     {"back", KeyCode::Escape},       {"return", KeyCode::Return},
      {"enter", KeyCode::Return},      {"space", KeyCode::Space},       {"backspace", KeyCode::Backspace},
      {"backquote", KeyCode::BackQuote}, {"tab", KeyCode::Tab},         {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},    {"left", KeyCode::LeftArrow},    {"right", KeyCode::RightArrow},
      {"f1", KeyCode::F1}};
  auto it = kKeys.find(name);
  if (it == kKeys.end()) return false;
  out = it->second;
  return true;
}

// Screen fractions from the top-left → screen pixels from the bottom-left.
Vec2 FromFraction(float x, float y) {
  return {x * Screen::width(), (1 - y) * Screen::height()};
}

// Where a player would touch the object: the centre of its renderer, or its position,
// seen through the camera that draws its layer.
bool ObjectScreenPoint(GameObject& o, Vec2& out, std::string& error) {
  Camera* camera = Camera::ForLayer(o.layer());
  if (!camera) {
    error = "no camera draws the layer of \"" + o.Path() + "\"";
    return false;
  }
  Vec3 world = o.transform().position();
  if (auto* r = o.GetComponent<Renderer>(); r && r->HasContent()) world = r->bounds().center();
  Vec3 s = camera->WorldToScreenPoint(world);
  if (s.x < 0 || s.y < 0 || s.x > Screen::width() || s.y > Screen::height()) {
    error = "\"" + o.Path() + "\" is off the screen";
    return false;
  }
  out = s.xy();
  return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

// A word as it would be written in a script.
std::string Quoted(const std::string& word) {
  return word.find_first_of(" \t") == std::string::npos ? word : "\"" + word + "\"";
}

std::string Usage(const std::string& command) {
  static const std::map<std::string, std::string> kUsage = {
      {"wait", "wait SECONDS"},
      {"wait-scene", "wait-scene NAME [TIMEOUT]"},
      {"wait-until", "wait-until OBJECT [TIMEOUT]"},
      {"tap", "tap X Y"},
      {"down", "down X Y [FINGER]"},
      {"move", "move X Y [FINGER]"},
      {"up", "up [FINGER]"},
      {"drag", "drag X1 Y1 X2 Y2 SECONDS [FINGER]"},
      {"tap-object", "tap-object OBJECT"},
      {"drag-object", "drag-object OBJECT X2 Y2 SECONDS"},
      {"drag-object-to", "drag-object-to OBJECT TARGET SECONDS"},
      {"key", "key NAME [SECONDS]"},
      {"screenshot", "screenshot FILE"},
      {"dump", "dump FILE"},
      {"log", "log FILE"},
      {"expect-scene", "expect-scene NAME"},
      {"expect", "expect OBJECT FIELD OP VALUE"},
      {"background", "background"},
      {"foreground", "foreground"},
      {"quit", "quit"}};
  auto it = kUsage.find(command);
  return it == kUsage.end() ? std::string() : it->second;
}

// Where a command that spans frames (a gesture, a held key) has got to.
struct StagedAction {
  int stage = 0;
  double start = 0;  // unscaled time the stage began
};

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, std::string name)
    : m_lines(std::move(lines)), m_name(std::move(name)) {
  m_logToken = Log::Subscribe([this](LogLevel level, const std::string& message) {
    if (m_log.size() < kMaxLogLines) m_log.push_back(std::string("[") + LogLevelName(level) + "] " + message);
  });
}

ScriptRunner::~ScriptRunner() { Log::Unsubscribe(m_logToken); }

void ScriptRunner::Fail(int line, const std::string& reason) {
  m_failedLine = line;
  m_error = m_name + " line " + std::to_string(line) + ": " + reason;
  m_finished = true;
  m_action = nullptr;
}

bool ScriptRunner::BeforeFrame(Engine& engine) {
  while (!m_finished) {
    if (m_action) {
      std::string error;
      Step step = m_action(engine, error);
      if (step == Step::Continue) return true;
      m_action = nullptr;
      if (step == Step::Fail) {
        Fail(m_currentLine, error);
        return false;
      }
      continue;
    }
    if (m_next >= m_lines.size()) {
      m_finished = true;
      break;
    }
    const ScriptLine& line = m_lines[m_next++];
    m_currentLine = line.number;
    std::string error;
    if (!Execute(engine, line, error)) Fail(line.number, error);
  }
  return false;
}

bool ScriptRunner::Execute(Engine& engine, const ScriptLine& line, std::string& error) {
  const std::vector<std::string>& w = line.words;
  const std::string& command = w[0];
  const size_t args = w.size() - 1;
  auto usage = [&]() {
    error = "usage: " + Usage(command);
    return false;
  };
  auto number = [&](size_t i, float& out) {
    if (ParseFloat(w[i], out)) return true;
    error = "\"" + w[i] + "\" is not a number (" + Usage(command) + ")";
    return false;
  };
  // X Y at words i, i + 1: fractions of the screen, so that a script written in pixels
  // fails on its line instead of touching nothing.
  auto point = [&](size_t i, Vec2& out) {
    float x = 0, y = 0;
    if (!number(i, x) || !number(i + 1, y)) return false;
    if (x < 0 || x > 1 || y < 0 || y > 1) {
      error = "\"" + w[i] + " " + w[i + 1] + "\" is off the screen: X Y are fractions of it from 0 to 1 (" +
              Usage(command) + ")";
      return false;
    }
    out = FromFraction(x, y);
    return true;
  };
  auto selector = [&](size_t i) -> std::optional<ObjectSelector> {
    return ObjectSelector::Parse(w[i], error);
  };
  auto now = [](Engine& e) { return e.time.unscaledTime; };
  InputSystem& input = InputSystem::Get();

  // A pointer gesture: down at `from`, moves toward `to` once per frame for `seconds`, up.
  auto gesture = [&](Vec2 from, Vec2 to, float seconds, int finger) {
    auto state = std::make_shared<StagedAction>();
    m_action = [=, &input](Engine& e, std::string&) {
      switch (state->stage) {
        case 0:
          input.InjectPointer(PointerEvent::Kind::Down, finger, from);
          state->start = now(e);
          state->stage = seconds > 0 ? 1 : 2;
          return Step::Continue;
        case 1: {
          float t = static_cast<float>((now(e) - state->start) / seconds);
          if (t >= 1 - kTimeEpsilon) {
            t = 1;
            state->stage = 2;
          }
          input.InjectPointer(PointerEvent::Kind::Move, finger, from + (to - from) * t);
          return Step::Continue;
        }
        case 2:
          input.InjectPointer(PointerEvent::Kind::Up, finger, to);
          state->stage = 3;
          return Step::Continue;
        default: return Step::Done;
      }
    };
  };
  // One injected pointer event, then a frame for it.
  auto single = [&](PointerEvent::Kind kind, Vec2 at, int finger) {
    auto sent = std::make_shared<bool>(false);
    m_action = [=, &input](Engine&, std::string&) {
      if (*sent) return Step::Done;
      input.InjectPointer(kind, finger, at);
      *sent = true;
      return Step::Continue;
    };
  };
  // Frames pass until `done` holds, or fail after `timeout` seconds.
  auto waitFor = [&](float timeout, std::function<bool(Engine&)> done, std::function<std::string()> why) {
    double until = now(engine) + timeout;
    m_action = [=](Engine& e, std::string& err) {
      if (done(e)) return Step::Done;
      if (now(e) + kTimeEpsilon >= until) {
        err = why();
        return Step::Fail;
      }
      return Step::Continue;
    };
  };

  if (command == "wait") {
    float seconds = 0;
    if (args != 1) return usage();
    if (!number(1, seconds)) return false;
    double until = now(engine) + seconds;
    m_action = [=](Engine& e, std::string&) { return now(e) + kTimeEpsilon >= until ? Step::Done : Step::Continue; };
    return true;
  }
  if (command == "wait-scene") {
    float timeout = kDefaultTimeout;
    if (args < 1 || args > 2) return usage();
    if (args == 2 && !number(2, timeout)) return false;
    std::string name = w[1];
    waitFor(
        timeout,
        [name](Engine& e) { return e.activeScene().name() == name && e.activeScene().isLoaded(); },
        [name, timeout, &engine]() {
          return "scene \"" + name + "\" was not loaded within " + ShowValue(timeout) + " s (active: \"" +
                 engine.activeScene().name() + "\")";
        });
    return true;
  }
  if (command == "wait-until") {
    float timeout = kDefaultTimeout;
    if (args < 1 || args > 2) return usage();
    if (args == 2 && !number(2, timeout)) return false;
    auto sel = selector(1);
    if (!sel) return false;
    ObjectSelector s = *sel;
    auto lastError = std::make_shared<std::string>();
    waitFor(
        timeout,
        [s, lastError](Engine& e) {
          GameObject* o = s.Resolve(e, *lastError);
          if (o && !o->activeInHierarchy()) *lastError = "\"" + o->Path() + "\" is inactive";
          return o && o->activeInHierarchy();
        },
        [s, timeout, lastError]() {
          return s.text() + " did not appear within " + ShowValue(timeout) + " s (" + *lastError + ")";
        });
    return true;
  }
  if (command == "tap" || command == "down" || command == "move") {
    Vec2 at;
    int finger = 0;
    if (command == "tap" ? args != 2 : (args < 2 || args > 3)) return usage();
    if (!point(1, at)) return false;
    if (args == 3 && !ParseFinger(w[3], finger)) return usage();
    if (command == "tap")
      gesture(at, at, 0, 0);
    else
      single(command == "down" ? PointerEvent::Kind::Down : PointerEvent::Kind::Move, at, finger);
    return true;
  }
  if (command == "up") {
    int finger = 0;
    if (args > 1) return usage();
    if (args == 1 && !ParseFinger(w[1], finger)) return usage();
    const Touch* t = input.tracker().Find(finger);
    single(PointerEvent::Kind::Up, t ? t->position : Vec2{}, finger);
    return true;
  }
  if (command == "drag") {
    Vec2 from, to;
    float seconds = 0;
    int finger = 0;
    if (args < 5 || args > 6) return usage();
    if (!point(1, from) || !point(3, to) || !number(5, seconds)) return false;
    if (args == 6 && !ParseFinger(w[6], finger)) return usage();
    gesture(from, to, std::max(seconds, 0.0f), finger);
    return true;
  }
  if (command == "tap-object" || command == "drag-object" || command == "drag-object-to") {
    size_t want = command == "tap-object" ? 1 : command == "drag-object" ? 4 : 3;
    if (args != want) return usage();
    auto sel = selector(1);
    if (!sel) return false;
    GameObject* o = sel->Resolve(engine, error);
    if (!o) return false;
    if (!o->activeInHierarchy()) {
      error = "\"" + o->Path() + "\" is inactive";
      return false;
    }
    Vec2 from;
    if (!ObjectScreenPoint(*o, from, error)) return false;
    if (command == "tap-object") {
      gesture(from, from, 0, 0);
      return true;
    }
    Vec2 to;
    float seconds = 0;
    if (command == "drag-object") {
      if (!point(2, to) || !number(4, seconds)) return false;
    } else {
      auto targetSel = selector(2);
      if (!targetSel) return false;
      GameObject* target = targetSel->Resolve(engine, error);
      if (!target || !ObjectScreenPoint(*target, to, error)) return false;
      if (!number(3, seconds)) return false;
    }
    gesture(from, to, std::max(seconds, 0.0f), 0);
    return true;
  }
  if (command == "key") {
    KeyCode key;
    float seconds = 0;
    if (args < 1 || args > 2) return usage();
    if (!KeyByName(w[1], key)) {
      error = "unknown key \"" + w[1] + "\" (escape, back, return, space, backspace, backquote, tab, up, down, "
              "left, right, f1)";
      return false;
    }
    if (args == 2 && !number(2, seconds)) return false;
    auto state = std::make_shared<StagedAction>();
    m_action = [=, &input](Engine& e, std::string&) {
      switch (state->stage) {
        case 0:
          input.InjectKey(key, true);
          state->start = now(e);
          state->stage = 1;
          return Step::Continue;
        case 1:
          if (now(e) + kTimeEpsilon < state->start + seconds) return Step::Continue;
          input.InjectKey(key, false);
          state->stage = 2;
          return Step::Continue;
        default: return Step::Done;
      }
    };
    return true;
  }
  if (command == "screenshot") {
    if (args != 1) return usage();
    std::string file = w[1];
    auto requested = std::make_shared<bool>(false);
    m_action = [=](Engine&, std::string& err) {
      RenderSystem& render = RenderSystem::Get();
      if (!*requested) {
        render.RequestCapture();
        *requested = true;
        return Step::Continue;
      }
      Image image;
      if (!render.TakeCapture(image)) {
        err = "no frame could be drawn for the screenshot";
        return Step::Fail;
      }
      auto png = EncodePng(image);
      if (!png) {
        err = "the screenshot could not be encoded";
        return Step::Fail;
      }
      return WriteFile(file, png->data(), png->size(), err) ? Step::Done : Step::Fail;
    };
    return true;
  }
  if (command == "dump") {
    if (args != 1) return usage();
    std::string text = DumpScenes(engine).dump(2) + "\n";
    return WriteFile(w[1], text.data(), text.size(), error);
  }
  if (command == "log") {
    if (args != 1) return usage();
    std::string text;
    for (auto& l : m_log) text += l + "\n";
    return WriteFile(w[1], text.data(), text.size(), error);
  }
  if (command == "expect-scene") {
    if (args != 1) return usage();
    if (engine.activeScene().name() == w[1]) return true;
    error = "expected scene \"" + w[1] + "\", the active scene is \"" + engine.activeScene().name() + "\"";
    return false;
  }
  if (command == "expect") {
    if (args != 4) return usage();
    auto sel = selector(1);
    if (!sel) return false;
    GameObject* o = sel->Resolve(engine, error);
    if (!o) return false;
    nlohmann::json value;
    if (!ReadObjectValue(*o, w[2], value, error)) return false;
    bool holds = false;
    if (!CompareValue(value, w[3], w[4], holds, error)) return false;
    if (holds) return true;
    error = "expected " + Quoted(w[1]) + " " + w[2] + " " + w[3] + " " + Quoted(w[4]) + ", found " + ShowValue(value);
    return false;
  }
  if (command == "background" || command == "foreground") {
    if (args != 0) return usage();
    const bool away = command == "background";
    if (away == m_inBackground) {
      error = std::string("the game is already in the ") + (away ? "background" : "foreground");
      return false;
    }
    // The events a phone's system sends, through the same handler as theirs.
    const Uint32 toBackground[] = {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND};
    const Uint32 toForeground[] = {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND};
    for (Uint32 type : away ? toBackground : toForeground) {
      SDL_Event event{};
      event.type = type;
      input.HandleSdlEvent(event);
    }
    m_inBackground = away;
    return true;
  }
  if (command == "quit") {
    if (args != 0) return usage();
    engine.RequestQuit();
    m_finished = true;
    return true;
  }
  error = "unknown command \"" + command + "\"";
  return false;
}

}  // namespace engine
