/*
 * Plays named clips on numbered tracks and poses this object's tree from them as the animation
 * system ticks. SetAnimation and AddAnimation load a clip, then start it through Start or put it
 * in the track's queue. Tick goes through the tracks in index order: it fires events, moves the
 * play time on, switches to the next queued entry when that is due and applies the pose. Start
 * raises a track's generation, and Fire compares it to notice that an event has replaced the clip
 * it came from.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

std::shared_ptr<AnimationClip> SkeletonAnimation::LoadClip(const std::string& name) {
  return Resources::Load<AnimationClip>(folder + name);
}

SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning("SkeletonAnimation: no track " + std::to_string(track));
    return nullptr;
  }
  if (static_cast<size_t>(track) >= m_tracks.size()) {
    if (!create) return nullptr;
    // Asking for track 3 first also makes tracks 0 to 2; they have no clip, so Tick skips them.
    m_tracks.resize(static_cast<size_t>(track) + 1);
  }
  return &m_tracks[static_cast<size_t>(track)];
}

void SkeletonAnimation::Start(Track& t, Entry entry, double startTime) {
  t.current = std::move(entry);
  t.player.Begin(t.current.clip, t.current.loop, startTime);
  t.pendingStart = true;
  ++t.generation;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  Track* t = TrackAt(track, true);
  if (!t) return false;
  auto clip = LoadClip(name);
  if (!clip) return false;
  // Cleared after the load has succeeded, so a wrong name leaves the playing clip and its queue as
  // they were.
  t->queue.clear();
  Start(*t, Entry{name, std::move(clip), loop, 0}, 0);
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  Track* t = TrackAt(track, true);
  if (!t) return false;
  auto clip = LoadClip(name);
  if (!clip) return false;
  Entry entry{name, std::move(clip), loop, delay};
  if (!t->player.active() && t->queue.empty() && delay <= 0) {
    Start(*t, std::move(entry), 0);  // nothing to wait for
    return true;
  }
  t->queue.push_back(std::move(entry));
  return true;
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return {};
  const Track& t = m_tracks[static_cast<size_t>(track)];
  return t.player.active() ? t.current.name : std::string();
}

int SkeletonAnimation::QueuedCount(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return 0;
  return static_cast<int>(m_tracks[static_cast<size_t>(track)].queue.size());
}

void SkeletonAnimation::OnEnable() {
  AnimationSystem::Get().Add(*this);
  if (!m_startPlayed && !startAnimation.empty()) {
    // Enabling the component again must not restart the animation; while startAnimation is empty
    // the flag stays unset, so a name given later still plays.
    m_startPlayed = true;
    SetAnimation(0, startAnimation, startLoop);
  }
}

void SkeletonAnimation::OnDisable() {
  if (auto* system = AnimationSystem::Find()) system->Remove(*this);
}

void SkeletonAnimation::OnDestroy() { OnDisable(); }

bool SkeletonAnimation::Fire(const AnimEvent& e, const Track& t, uint64_t generation) {
  gameObject()->SendMessage(e.function, e.arg);
  // The called operation may have destroyed or disabled this object, or started another clip on
  // the track; false then keeps the old clip's remaining events from firing.
  return IsAlive() && isActiveAndEnabled() && t.generation == generation;
}

void SkeletonAnimation::Tick(float seconds, int64_t) {
  if (!isActiveAndEnabled()) return;
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    // Events may add tracks: index afresh after each step.
    Track* t = &m_tracks[i];
    if (!t->player.active()) continue;
    uint64_t generation = t->generation;
    auto sink = [this, i, &generation](const AnimEvent& e) { return Fire(e, m_tracks[i], generation); };
    if (t->pendingStart) {
      t->pendingStart = false;
      if (!t->player.FireStart(sink)) return;
    } else {
      double step = static_cast<double>(seconds) * timeScale;
      if (step > 0 && !t->player.Advance(step, sink)) return;
    }
    t = &m_tracks[i];
    if (!t->queue.empty()) {
      const Entry& next = t->queue.front();
      // For a 1.2 s clip, delay 0 switches at 1.2 s, delay -0.2 at 1.0 s and delay 0.5 at 0.5 s.
      double startAt = next.delay > 0 ? next.delay : t->player.length() + next.delay;
      if (t->player.time() >= startAt - 1e-6) {
        // Time past the switch carries into the next entry, so queued clips keep the beat.
        double over = std::max(0.0, t->player.time() - startAt);
        Entry e = std::move(t->queue.front());
        t->queue.pop_front();
        Start(*t, std::move(e), 0);
        // The sink holds generation by reference; without this update the new entry's first event
        // would look replaced and end the Tick.
        generation = t->generation;
        t->pendingStart = false;
        if (!t->player.FireStart(sink)) return;
        t = &m_tracks[i];
        if (over > 0 && !t->player.Advance(over, sink)) return;
        t = &m_tracks[i];
      }
    }
    t->player.Apply(gameObject());
  }
}

}  // namespace engine
