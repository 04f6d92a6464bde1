/*
 * Turns the parsed lines of an automation script into input events, waits, checks and files.
 * BeforeFrame takes one line at a time, and Execute looks its first word up in the command table
 * and hands the handler a Call, a short-lived bundle of references into the runner. A handler
 * either finishes at once or leaves a closure in the runner's action, which BeforeFrame then calls
 * once before each frame until it reports Done or Fail. Such a closure outlives its Call, so it
 * must own what it needs. The first failure stores its message and ends the script.
 */
#include "engine/app/script_runner.h"

#include <chrono>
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
#include "engine/net/downloads.h"
#include "engine/platform/background_work.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Slack for comparing sums of frame times: sixty steps of 1/60 s may add up to a hair under 1, and
// without it a wait could last one frame longer than asked.
constexpr double kTimeEpsilon = 1e-6;
// Game seconds for wait-scene and wait-until, wall-clock seconds for wait-idle.
constexpr float kDefaultTimeout = 10.0f;
// Once this many lines are held, later ones are dropped, so the `log` command writes the start of
// a very long run and not its end.
constexpr size_t kMaxLogLines = 20000;
// wait-idle: the game counts as settled once nothing has been pending for this much game
// time in a row: work started a moment after a scene arrives is seen (the promotion list is
// asked for a tenth of a second after the title), and what a download brought has come to
// rest (the promotion button drops in over 0.6 s once its picture is there).
constexpr double kSettledSeconds = 1.0;

// Accepts the word only if strtod consumed all of it, so "5s" fails. The empty word needs its own
// test, because there the end pointer would equal the end of the text. Infinity, NaN and values
// such as 1e39 that do not fit a float are refused before the cast. `out` is untouched on failure.
bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  out = static_cast<float>(v);
  return true;
}

// Fingers run from 0 to 9. A number too long for strtol comes back as the largest or smallest
// long, so the range test refuses it as well.
bool ParseFinger(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || v < 0 || v > 9) return false;
  out = static_cast<int>(v);
  return true;
}

// Names match exactly, in lower case. "back" and "escape" give the same key, as do "enter" and
// "return". `out` is set only when the name is found, so callers must check the result before
// using it.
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
  // On an 800 by 600 screen, (0.25, 0.1) becomes (200, 540): a tenth of the way down from the top
  // is nine tenths of the way up.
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
  // The object's position is the fallback when it has no renderer or its renderer has no content.
  Vec3 world = o.transform().position();
  if (auto* r = o.GetComponent<Renderer>(); r && r->HasContent()) world = r->bounds().center();
  Vec3 s = camera->WorldToScreenPoint(world);
  // Points exactly on an edge still count as on the screen. `out` is written only after this test
  // passes.
  if (s.x < 0 || s.y < 0 || s.x > Screen::width() || s.y > Screen::height()) {
    error = "\"" + o.Path() + "\" is off the screen";
    return false;
  }
  out = s.xy();
  return true;
}

// Replaces an existing file. Binary mode keeps the PNG bytes from being altered by newline
// translation. If the file did not open, the write is skipped and the check after it reports the
// failure.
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

// What keeps the game from having settled: work that arrives in wall time (downloads,
// background jobs, pictures decoding for the next scene) or a scene load. Empty when nothing does.
std::string PendingWork(Engine& engine) {
  // The first kind of work found is the one named, so a timeout message may mention downloads
  // while background jobs are running too.
  if (size_t n = Downloads::Outstanding()) return std::to_string(n) + " download(s)";
  if (int n = BackgroundWork::Running()) return std::to_string(n) + " background job(s)";
  if (PicturePrefetch* prefetch = PicturePrefetch::Find(); prefetch && !prefetch->idle())
    return "pictures of the next scene";
  // The subsystem is looked up first so that Get() is called only when the engine has a scene
  // manager.
  if (engine.GetSubsystem<SceneManager>() && SceneManager::Get().busy()) return "a scene load";
  return {};
}

// Where a command that spans frames (a gesture, a held key) has got to.
struct StagedAction {
  int stage = 0;
  double start = 0;  // unscaled time the stage began
};

struct Command;

// One line being run: its words, the action it may leave to span frames, its error.
struct Call {
  Engine& engine;
  const std::vector<std::string>& w;
  const Command& command;
  ScriptAction& action;
  bool& finished;
  const std::vector<std::string>& log;  // the engine log of this run so far
  bool& inBackground;                    // sent there by `background`
  std::string& error;

  // The command's own name is w[0] and is not counted, so the last argument is w[args()].
  size_t args() const { return w.size() - 1; }
  double Now() const { return engine.time.unscaledTime; }
  // Sets the usage text as the error and returns false, so a handler or helper can end with
  // `return Usage()`.
  bool Usage();
  bool Number(size_t i, float& out);
  // X Y at words i, i + 1: fractions of the screen, so that a script written in pixels
  // fails on its line instead of touching nothing.
  bool Point(size_t i, Vec2& out);
  bool Finger(size_t i, int& out) { return ParseFinger(w[i], out) || Usage(); }
  std::optional<ObjectSelector> Selector(size_t i) { return ObjectSelector::Parse(w[i], error); }
  // The object at word i, alive and active, and where a finger would touch it.
  GameObject* Touchable(size_t i, Vec2& at);
  // A pointer gesture: down at `from`, moves toward `to` once per frame for `seconds`, up.
  void Gesture(Vec2 from, Vec2 to, float seconds, int finger);
  // One injected pointer event, then a frame for it.
  void Single(PointerEvent::Kind kind, Vec2 at, int finger);
  // Frames pass until `done` holds, or fail after `timeout` seconds of game time.
  void WaitFor(float timeout, std::function<bool(Engine&)> done, std::function<std::string()> why);
  // The optional TIMEOUT at word i (default kDefaultTimeout).
  bool Timeout(size_t i, float& out) {
    // Word i is absent exactly when args() < i. For "wait-scene Title", i is 2 and args() is 1, so
    // the default stands; a third word would be parsed and could fail the line.
    out = kDefaultTimeout;
    return args() < i || Number(i, out);
  }
};

// A script command: its name, its usage as messages show it, and what it does.
struct Command {
  const char* name;
  const char* usage;
  // Counted without the command name. Execute refuses a line outside this range before calling
  // `run`, so a handler may read w[1] to w[minArgs] unchecked but must test args() before reading
  // an optional word.
  size_t minArgs, maxArgs;
  bool (*run)(Call&);
};

bool Call::Usage() {
  error = std::string("usage: ") + command.usage;
  return false;
}

bool Call::Number(size_t i, float& out) {
  if (ParseFloat(w[i], out)) return true;
  error = "\"" + w[i] + "\" is not a number (" + command.usage + ")";
  return false;
}

bool Call::Point(size_t i, Vec2& out) {
  float x = 0, y = 0;
  if (!Number(i, x) || !Number(i + 1, y)) return false;
  if (x < 0 || x > 1 || y < 0 || y > 1) {
    error = "\"" + w[i] + " " + w[i + 1] + "\" is off the screen: X Y are fractions of it from 0 to 1 (" +
            command.usage + ")";
    return false;
  }
  out = FromFraction(x, y);
  return true;
}

// Fails with a reason in `error` when the selector is malformed, nothing matches, the object is
// inactive, or its point cannot be touched. The point is taken once, at this moment; an object
// that moves afterwards is not followed.
GameObject* Call::Touchable(size_t i, Vec2& at) {
  auto sel = Selector(i);
  if (!sel) return nullptr;
  GameObject* o = sel->Resolve(engine, error);
  if (!o) return nullptr;
  if (!o->activeInHierarchy()) {
    error = "\"" + o->Path() + "\" is inactive";
    return nullptr;
  }
  return ObjectScreenPoint(*o, at, error) ? o : nullptr;
}

// Sends one event per frame. At 1/60 s a frame, a gesture of 0.5 s is one Down, thirty Moves and
// one Up, each with a frame after it. With zero seconds the Move stage is skipped, so Up follows
// Down on the next frame.
void Call::Gesture(Vec2 from, Vec2 to, float seconds, int finger) {
  // The progress sits behind a shared pointer because the closure is not mutable and cannot change
  // its own captures.
  auto state = std::make_shared<StagedAction>();
  InputSystem& input = InputSystem::Get();
  // The closure must not use members of Call: [=] would then capture `this`, and the Call is gone
  // once Execute returns. The parameters are copied in.
  action = [=, &input](Engine& e, std::string&) {
    const double now = e.time.unscaledTime;
    switch (state->stage) {
      case 0:
        input.InjectPointer(PointerEvent::Kind::Down, finger, from);
        state->start = now;
        state->stage = seconds > 0 ? 1 : 2;
        return ScriptStep::Continue;
      case 1: {
        float t = static_cast<float>((now - state->start) / seconds);
        // Clamping to 1 makes the last Move land exactly on `to`, even when a long frame
        // overshoots the duration.
        if (t >= 1 - kTimeEpsilon) {
          t = 1;
          state->stage = 2;
        }
        input.InjectPointer(PointerEvent::Kind::Move, finger, from + (to - from) * t);
        return ScriptStep::Continue;
      }
      case 2:
        input.InjectPointer(PointerEvent::Kind::Up, finger, to);
        // Done is reported one call later, so the game gets a frame to handle the Up before the
        // next command runs.
        state->stage = 3;
        return ScriptStep::Continue;
      default: return ScriptStep::Done;
    }
  };
}

// Sends the event on the first call and reports Done on the second, once a frame has passed. After
// a Down the finger stays pressed, so a script can build its own gesture from several commands.
void Call::Single(PointerEvent::Kind kind, Vec2 at, int finger) {
  auto sent = std::make_shared<bool>(false);
  InputSystem& input = InputSystem::Get();
  action = [=, &input](Engine&, std::string&) {
    if (*sent) return ScriptStep::Done;
    input.InjectPointer(kind, finger, at);
    *sent = true;
    return ScriptStep::Continue;
  };
}

// The condition is tested before the deadline, so one that comes true on the last frame still
// succeeds, and a timeout of 0 tests it once. `why` is called only on failure and can therefore
// describe the state at that moment.
void Call::WaitFor(float timeout, std::function<bool(Engine&)> done, std::function<std::string()> why) {
  double until = Now() + timeout;
  action = [=](Engine& e, std::string& err) {
    if (done(e)) return ScriptStep::Done;
    if (e.time.unscaledTime + kTimeEpsilon >= until) {
      err = why();
      return ScriptStep::Fail;
    }
    return ScriptStep::Continue;
  };
}

bool RunWait(Call& c) {
  float seconds = 0;
  if (!c.Number(1, seconds)) return false;
  // The deadline is fixed when the line starts. A zero or negative wait is over on the first
  // check, without a frame passing.
  double until = c.Now() + seconds;
  c.action = [=](Engine& e, std::string&) {
    return e.time.unscaledTime + kTimeEpsilon >= until ? ScriptStep::Done : ScriptStep::Continue;
  };
  return true;
}

bool RunWaitScene(Call& c) {
  float timeout = 0;
  if (!c.Timeout(2, timeout)) return false;
  std::string name = c.w[1];
  // The message callback takes no engine argument, and the Call may not be captured, so the
  // closure keeps a pointer to the engine itself.
  Engine* engine = &c.engine;
  c.WaitFor(
      timeout, [name](Engine& e) { return e.activeScene().name() == name && e.activeScene().isLoaded(); },
      [name, timeout, engine]() {
        return "scene \"" + name + "\" was not loaded within " + ShowValue(timeout) + " s (active: \"" +
               engine->activeScene().name() + "\")";
      });
  return true;
}

// The selector is parsed once, so a malformed one fails the line right away instead of after the
// timeout. The object is looked up anew before each frame, since it may not exist yet.
bool RunWaitUntil(Call& c) {
  float timeout = 0;
  if (!c.Timeout(2, timeout)) return false;
  auto sel = c.Selector(1);
  if (!sel) return false;
  ObjectSelector s = *sel;
  // Shared by both closures: the condition leaves its latest reason here and the timeout message
  // quotes it.
  auto lastError = std::make_shared<std::string>();
  c.WaitFor(
      timeout,
      [s, lastError](Engine& e) {
        GameObject* o = s.Resolve(e, *lastError);
        // Resolve finds inactive objects too and counts that as success, so the reason for still
        // waiting has to be filled in here.
        if (o && !o->activeInHierarchy()) *lastError = "\"" + o->Path() + "\" is inactive";
        return o && o->activeInHierarchy();
      },
      [s, timeout, lastError]() {
        return s.text() + " did not appear within " + ShowValue(timeout) + " s (" + *lastError + ")";
      });
  return true;
}

// Two clocks are at work: the quiet period is measured in game time, the limit in wall time. Any
// pending work restarts the quiet period. If work was last seen at game time 4.0, the command ends
// on the first frame at or after 5.0. A game that is idle from the start still takes the full
// second.
bool RunWaitIdle(Call& c) {
  float timeout = 0;
  if (!c.Timeout(1, timeout)) return false;
  // Downloads and jobs take wall time, while headless frames run far faster than it:
  // the bound is wall time too.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(timeout);
  auto quietSince = std::make_shared<double>(c.Now());
  c.action = [=](Engine& e, std::string& err) {
    const std::string pending = PendingWork(e);
    if (!pending.empty())
      *quietSince = e.time.unscaledTime;
    else if (e.time.unscaledTime + kTimeEpsilon >= *quietSince + kSettledSeconds)
      return ScriptStep::Done;
    // Tested after the settled case, so a game that settles just as time runs out passes. An empty
    // `pending` here means that work had stopped but the quiet period was not yet complete.
    if (std::chrono::steady_clock::now() >= until) {
      err = "the game did not settle within " + ShowValue(timeout) + " s of wall time (still pending: " +
            (pending.empty() ? std::string("nothing, for too short a time") : pending) + ")";
      return ScriptStep::Fail;
    }
    return ScriptStep::Continue;
  };
  return true;
}

bool RunTap(Call& c) {
  Vec2 at;
  if (!c.Point(1, at)) return false;
  c.Gesture(at, at, 0, 0);
  return true;
}

// Shared by `down` and `move`. The finger is 0 unless a third argument names another.
bool RunDownOrMove(Call& c, PointerEvent::Kind kind) {
  Vec2 at;
  int finger = 0;
  if (!c.Point(1, at) || (c.args() == 3 && !c.Finger(3, finger))) return false;
  c.Single(kind, at, finger);
  return true;
}
bool RunDown(Call& c) { return RunDownOrMove(c, PointerEvent::Kind::Down); }
bool RunMove(Call& c) { return RunDownOrMove(c, PointerEvent::Kind::Move); }

bool RunUp(Call& c) {
  int finger = 0;
  if (c.args() == 1 && !c.Finger(1, finger)) return false;
  // `up` takes no position, so the finger is lifted where the tracker last has it. If the tracker
  // does not know the finger, a default Vec2 is sent.
  const Touch* t = InputSystem::Get().tracker().Find(finger);
  c.Single(PointerEvent::Kind::Up, t ? t->position : Vec2{}, finger);
  return true;
}

bool RunDrag(Call& c) {
  Vec2 from, to;
  float seconds = 0;
  int finger = 0;
  if (!c.Point(1, from) || !c.Point(3, to) || !c.Number(5, seconds)) return false;
  if (c.args() == 6 && !c.Finger(6, finger)) return false;
  // A negative duration is treated as 0, which sends Down at `from` and Up at `to` with no Move
  // between them.
  c.Gesture(from, to, std::max(seconds, 0.0f), finger);
  return true;
}

bool RunTapObject(Call& c) {
  Vec2 at;
  if (!c.Touchable(1, at)) return false;
  c.Gesture(at, at, 0, 0);
  return true;
}

bool RunDragObject(Call& c) {
  Vec2 from, to;
  float seconds = 0;
  if (!c.Touchable(1, from) || !c.Point(2, to) || !c.Number(4, seconds)) return false;
  c.Gesture(from, to, std::max(seconds, 0.0f), 0);
  return true;
}

// The dragged object must be active, but the target need only resolve and lie on the screen. Both
// points are computed before the gesture starts, so a target that moves meanwhile is not followed.
bool RunDragObjectTo(Call& c) {
  Vec2 from, to;
  float seconds = 0;
  if (!c.Touchable(1, from)) return false;
  auto targetSel = c.Selector(2);
  if (!targetSel) return false;
  GameObject* target = targetSel->Resolve(c.engine, c.error);
  if (!target || !ObjectScreenPoint(*target, to, c.error) || !c.Number(3, seconds)) return false;
  c.Gesture(from, to, std::max(seconds, 0.0f), 0);
  return true;
}

// Without SECONDS the key is held for one frame: pressed before it and released before the next.
// One more frame passes after the release before the next command runs.
bool RunKey(Call& c) {
  KeyCode key;
  float seconds = 0;
  if (!KeyByName(c.w[1], key)) {
    c.error = "unknown key \"" + c.w[1] + "\" (escape, back, return, space, backspace, backquote, tab, up, down, "
              "left, right, f1)";
    return false;
  }
  if (c.args() == 2 && !c.Number(2, seconds)) return false;
  auto state = std::make_shared<StagedAction>();
  InputSystem& input = InputSystem::Get();
  c.action = [=, &input](Engine& e, std::string&) {
    switch (state->stage) {
      case 0:
        input.InjectKey(key, true);
        state->start = e.time.unscaledTime;
        state->stage = 1;
        return ScriptStep::Continue;
      case 1:
        if (e.time.unscaledTime + kTimeEpsilon < state->start + seconds) return ScriptStep::Continue;
        input.InjectKey(key, false);
        state->stage = 2;
        return ScriptStep::Continue;
      default: return ScriptStep::Done;
    }
  };
  return true;
}

// Takes two calls: the first asks for a capture, the frame in between draws it, and the second
// collects and writes it. Asking and collecting in the same call would leave no frame to capture.
bool RunScreenshot(Call& c) {
  std::string file = c.w[1];
  auto requested = std::make_shared<bool>(false);
  c.action = [=](Engine&, std::string& err) {
    RenderSystem& render = RenderSystem::Get();
    if (!*requested) {
      render.RequestCapture();
      *requested = true;
      return ScriptStep::Continue;
    }
    Image image;
    if (!render.TakeCapture(image)) {
      err = "no frame could be drawn for the screenshot";
      return ScriptStep::Fail;
    }
    auto png = EncodePng(image);
    if (!png) {
      err = "the screenshot could not be encoded";
      return ScriptStep::Fail;
    }
    return WriteFile(file, png->data(), png->size(), err) ? ScriptStep::Done : ScriptStep::Fail;
  };
  return true;
}

// Runs between frames and writes at once, so the dump shows the scenes as the previous frame and
// the commands since then left them.
bool RunDump(Call& c) {
  std::string text = DumpScenes(c.engine).dump(2) + "\n";
  return WriteFile(c.w[1], text.data(), text.size(), c.error);
}

bool RunExpectScene(Call& c) {
  if (c.engine.activeScene().name() == c.w[1]) return true;
  c.error = "expected scene \"" + c.w[1] + "\", the active scene is \"" + c.engine.activeScene().name() + "\"";
  return false;
}

bool RunExpect(Call& c) {
  auto sel = c.Selector(1);
  if (!sel) return false;
  GameObject* o = sel->Resolve(c.engine, c.error);
  if (!o) return false;
  nlohmann::json value;
  if (!ReadObjectValue(*o, c.w[2], value, c.error)) return false;
  bool holds = false;
  // A false return means the comparison could not be made and has set its own error; `holds` is
  // the answer when it could. The two must stay apart, or a bad operator would read as a failed
  // expectation.
  if (!CompareValue(value, c.w[3], c.w[4], holds, c.error)) return false;
  if (holds) return true;
  c.error = "expected " + Quoted(c.w[1]) + " " + c.w[2] + " " + c.w[3] + " " + Quoted(c.w[4]) + ", found " +
            ShowValue(value);
  return false;
}

// Setting `finished` ends the loop in BeforeFrame, so later lines are not run. No error is set, so
// the script does not count as failed.
bool RunQuit(Call& c) {
  c.engine.RequestQuit();
  c.finished = true;
  return true;
}

// The events a phone's system sends when it takes the game away or gives it back, through
// the same handler as theirs: every pause callback runs at once (the workshop saves there).
bool RunSendAway(Call& c, bool away) {
  // The runner starts in the foreground, so a `foreground` without an earlier `background` fails
  // the line, as does either command given twice in a row.
  if (away == c.inBackground) {
    c.error = std::string("the game is already in the ") + (away ? "background" : "foreground");
    return false;
  }
  const Uint32 toBackground[] = {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND};
  const Uint32 toForeground[] = {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND};
  // The two arrays must keep the same length: with different types the conditional would yield a
  // pointer, which a range-for cannot walk. Their order matters too, "will" before "did".
  for (Uint32 type : away ? toBackground : toForeground) {
    SDL_Event event{};
    event.type = type;
    InputSystem::Get().HandleSdlEvent(event);
  }
  c.inBackground = away;
  return true;
}

bool RunBackground(Call& c) { return RunSendAway(c, true); }
bool RunForeground(Call& c) { return RunSendAway(c, false); }

bool RunWriteLog(Call& c) {
  std::string text;
  for (auto& l : c.log) text += l + "\n";
  return WriteFile(c.w[1], text.data(), text.size(), c.error);
}

// A new command needs one row here and a handler above. The argument limits must agree with the
// usage text, which is what the user sees when they are broken.
const Command kCommands[] = {
    {"wait", "wait SECONDS", 1, 1, RunWait},
    {"wait-scene", "wait-scene NAME [TIMEOUT]", 1, 2, RunWaitScene},
    {"wait-until", "wait-until OBJECT [TIMEOUT]", 1, 2, RunWaitUntil},
    {"wait-idle", "wait-idle [TIMEOUT]", 0, 1, RunWaitIdle},
    {"tap", "tap X Y", 2, 2, RunTap},
    {"down", "down X Y [FINGER]", 2, 3, RunDown},
    {"move", "move X Y [FINGER]", 2, 3, RunMove},
    {"up", "up [FINGER]", 0, 1, RunUp},
    {"drag", "drag X1 Y1 X2 Y2 SECONDS [FINGER]", 5, 6, RunDrag},
    {"tap-object", "tap-object OBJECT", 1, 1, RunTapObject},
    {"drag-object", "drag-object OBJECT X2 Y2 SECONDS", 4, 4, RunDragObject},
    {"drag-object-to", "drag-object-to OBJECT TARGET SECONDS", 3, 3, RunDragObjectTo},
    {"key", "key NAME [SECONDS]", 1, 2, RunKey},
    {"screenshot", "screenshot FILE", 1, 1, RunScreenshot},
    {"dump", "dump FILE", 1, 1, RunDump},
    {"log", "log FILE", 1, 1, RunWriteLog},
    {"expect-scene", "expect-scene NAME", 1, 1, RunExpectScene},
    {"expect", "expect OBJECT FIELD OP VALUE", 4, 4, RunExpect},
    {"background", "background", 0, 0, RunBackground},
    {"foreground", "foreground", 0, 0, RunForeground},
    {"quit", "quit", 0, 0, RunQuit},
};

const Command* FindCommand(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, std::string name)
    : m_lines(std::move(lines)), m_name(std::move(name)) {
  // The callback holds `this`, so the runner must stay at one address and unsubscribe before it
  // goes away; the destructor does that and copying is deleted.
  m_logToken = Log::Subscribe([this](LogLevel level, const std::string& message) {
    if (m_log.size() < kMaxLogLines) m_log.push_back(std::string("[") + LogLevelName(level) + "] " + message);
  });
}

ScriptRunner::~ScriptRunner() { Log::Unsubscribe(m_logToken); }

void ScriptRunner::Fail(int line, const std::string& reason) {
  m_error = m_name + " line " + std::to_string(line) + ": " + reason;
  m_finished = true;
  m_action = nullptr;
}

// Commands that finish at once run back to back within one call. When an action reports Done, the
// next line starts in the same call, so no extra frame slips in between.
bool ScriptRunner::BeforeFrame(Engine& engine) {
  while (!m_finished) {
    if (m_action) {
      std::string error;
      ScriptStep step = m_action(engine, error);
      if (step == ScriptStep::Continue) return true;
      // Cleared before the next line runs, because that line's handler may store a new action
      // here.
      m_action = nullptr;
      if (step == ScriptStep::Fail) {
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
  // words[0] exists because ParseScript leaves out lines without words; lines built in another way
  // must keep to that.
  const Command* command = FindCommand(line.words[0]);
  if (!command) {
    error = "unknown command \"" + line.words[0] + "\"";
    return false;
  }
  // Lives only for this call. It is filled in the order of Call's members, so reordering them
  // means changing this line too.
  Call call{engine, line.words, *command, m_action, m_finished, m_log, m_inBackground, error};
  if (call.args() < command->minArgs || call.args() > command->maxArgs) return call.Usage();
  return command->run(call);
}

}  // namespace engine
