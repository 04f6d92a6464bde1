/*
 * Keeps the clock of one clip and turns it into events and poses. Begin sets the clock and makes
 * one empty binding per curve; FireStart and Advance fire events through a shared window test;
 * Apply samples the curves at the current time. Targets are looked up on first use by Resolve and
 * cached in the binding with the same index as the curve. Without a clip these calls do nothing.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kMaxPassesPerStep = 16;  // a stalled frame must not fire an event hundreds of times
// Slack, in seconds where times are compared, for the rounding that builds up in summed frame
// steps.
constexpr double kEpsilon = 1e-6;

// Index of the last key at or before t (0 when t precedes every key).
size_t KeyAt(const AnimCurve& c, float t) {
  // Relies on keys sorted by time. With keys at 0, 1 and 2 and t = 1, the search stops at the key
  // at 2, and one step back gives index 1.
  auto it = std::upper_bound(c.keys.begin(), c.keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  return it == c.keys.begin() ? 0 : static_cast<size_t>(it - c.keys.begin() - 1);
}

// Holds the first key before its time and the last key after it. The curve needs at least one key.
std::array<float, 4> Sample(const AnimCurve& c, float t, size_t& keyIndex) {
  keyIndex = KeyAt(c, t);
  const AnimKey& a = c.keys[keyIndex];
  if (c.step || keyIndex + 1 >= c.keys.size() || t <= a.time) return a.v;
  const AnimKey& b = c.keys[keyIndex + 1];
  float span = b.time - a.time;
  // For keys at 1 s and 3 s with values 0 and 10, t = 1.5 gives u = 0.25 and the value 2.5.
  float u = span > 0 ? (t - a.time) / span : 1;
  std::array<float, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
  return out;
}

}  // namespace

void ClipPlayer::Begin(std::shared_ptr<AnimationClip> clip, bool loop, double startTime) {
  m_clip = std::move(clip);
  m_loop = loop;
  m_time = std::max(0.0, startTime);
  // Fresh bindings also forget lastKey and missing, so stepped values are written again and absent
  // children are looked up again.
  m_bindings.assign(m_clip ? m_clip->curves.size() : 0, Binding{});
}

void ClipPlayer::Clear() {
  m_clip.reset();
  m_bindings.clear();
  m_time = 0;
}

double ClipPlayer::normalizedTime() const {
  double l = length();
  // With no clip or no length the clip counts as over, hence 1.
  return l > 0 ? m_time / l : 1.0;
}

bool ClipPlayer::finished() const { return m_clip && !m_loop && m_time >= length() - kEpsilon; }

bool ClipPlayer::FireStart(const EventSink& sink) { return Fire(m_time, m_time, true, sink); }

bool ClipPlayer::Advance(double seconds, const EventSink& sink) {
  if (!m_clip || seconds <= 0) return true;
  double from = m_time;
  double to = m_time + seconds;
  // Stops at the clip's end, but the inner max keeps a start time beyond the end from being pulled
  // back.
  if (!m_loop) to = std::min(to, std::max(from, static_cast<double>(length())));
  // Set before firing, so that a sink which calls Begin keeps its own start time.
  m_time = to;
  return Fire(from, to, false, sink);
}

bool ClipPlayer::Fire(double from, double to, bool includeFrom, const EventSink& sink) {
  if (!m_clip || m_clip->events.empty()) return true;
  auto clip = m_clip;  // a sink may replace what plays
  const double l = clip->length;
  // The window leaves out its start and includes its end. Steps 0.4 to 0.5 and 0.5 to 0.6 thus
  // fire an event at 0.5 once, in the first step.
  auto inside = [&](double t) { return (t > from + kEpsilon || (includeFrom && t >= from - kEpsilon)) && t <= to + kEpsilon; };
  if (!m_loop || l <= 0) {
    for (const AnimEvent& e : clip->events)
      if (inside(e.time) && !sink(e)) return false;
    return true;
  }
  // Event times are repeated per pass. With length 2 and a step from 1.5 to 4.5, passes 0 to 2
  // place an event at 1 on 1, 3 and 5, and only 3 fires.
  long first = static_cast<long>(std::floor((from - kEpsilon) / l));
  long last = static_cast<long>(std::floor((to + kEpsilon) / l));
  // A long step drops its oldest passes and keeps the latest.
  first = std::max(first, last - kMaxPassesPerStep);
  for (long pass = std::max(0L, first); pass <= last; ++pass)
    for (const AnimEvent& e : clip->events) {
      double at = pass * l + e.time;
      if (inside(at) && !sink(e)) return false;
    }
  return true;
}

GameObject* ClipPlayer::Resolve(size_t index, GameObject* root) {
  Binding& b = m_bindings[index];
  if (GameObject* go = b.target.Get()) return go;
  if (b.missing) return nullptr;  // warned once already
  const AnimCurve& c = m_clip->curves[index];
  GameObject* go = root;
  if (!c.path.empty()) {
    Transform* t = root->transform().Find(c.path);
    go = t ? t->gameObject() : nullptr;
  }
  // Reached again when the earlier target is gone; the reset makes a stepped value get written to
  // the new object too.
  b = Binding{};
  if (!go) {
    Log::Warning("Animation \"" + m_clip->name + "\" on \"" + root->name() + "\": no child \"" + c.path + "\"");
    b.missing = true;
    return nullptr;
  }
  b.target = go;
  switch (c.property) {
    case AnimProperty::Alpha: b.field = FieldRef::Find(go, "color"); break;
    case AnimProperty::Sprite: b.field = FieldRef::Find(go, "sprite"); break;
    case AnimProperty::Field: b.field = FieldRef::Find(go, c.field, c.typeName); break;
    default: break;
  }
  return go;
}

void ClipPlayer::Apply(GameObject* root) {
  if (!m_clip || !root) return;
  const double l = m_clip->length;
  double t = m_time;
  // A looping clip wraps, so exactly one length shows the first pose again; other clips hold their
  // last.
  if (m_loop && l > 0) t = std::fmod(t, l);
  else t = std::min(t, l);
  const float ft = static_cast<float>(t);
  for (size_t i = 0; i < m_clip->curves.size(); ++i) {
    const AnimCurve& c = m_clip->curves[i];
    GameObject* go = Resolve(i, root);
    if (!go) continue;
    Binding& b = m_bindings[i];
    size_t key = 0;
    std::array<float, 4> v = c.width > 0 ? Sample(c, ft, key) : std::array<float, 4>{};
    // Curves of width 0 carry their values in the keys and can't be blended, so only the key index
    // is needed.
    if (c.width == 0) key = KeyAt(c, ft);
    Transform& tr = go->transform();
    switch (c.property) {
      case AnimProperty::Position: {
        Vec3 p = tr.localPosition();
        // Axes that the curve doesn't cover keep their present value.
        tr.SetLocalPosition({v[0], c.width > 1 ? v[1] : p.y, c.width > 2 ? v[2] : p.z});
        break;
      }
      case AnimProperty::Rotation: {
        Vec3 e = tr.localEulerAngles();
        tr.SetLocalEulerAngles({e.x, e.y, v[0]});
        break;
      }
      case AnimProperty::Scale:
        tr.SetLocalScale(c.width == 1 ? Vec3{v[0], v[0], v[0]} : Vec3{v[0], v[1], c.width > 2 ? v[2] : 1});
        break;
      case AnimProperty::Alpha:
        if (auto col = b.field.GetColor()) {
          col->a = v[0];
          b.field.SetColor(*col);
        }
        break;
      case AnimProperty::Sprite:
      case AnimProperty::Field:
        if (!b.field.valid()) break;
        if (c.step || c.width == 0) {
          // Written only when the key changes, so a value that game code sets between two keys
          // stays until the next one.
          if (b.lastKey != static_cast<int>(key)) {
            b.field.Set(c.keys[key].value);
            b.lastKey = static_cast<int>(key);
          }
        } else {
          nlohmann::json j = nlohmann::json::array();
          for (int k = 0; k < c.width; ++k) j.push_back(v[k]);
          b.field.Set(c.width == 1 ? nlohmann::json(v[0]) : j);
        }
        break;
    }
  }
}

}  // namespace engine
