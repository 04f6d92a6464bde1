// A stand-in for skeletal animation: tracks that each play named clips of the
// ordinary clip format (resources/<folder><name>.anim) on this object's tree.
//
//   SetAnimation(0, "chuxian", false);       // replaces what track 0 plays, clears its queue
//   AddAnimation(0, "xipaizi", true, 0);     // then, when "chuxian" ends, "xipaizi" loops
//
// A queued entry with delay <= 0 starts when the one before it has played one
// pass, plus the delay (a negative delay starts it that much earlier); with
// delay > 0 it starts that many seconds after the one before it started.
// Events call named operations on this object's behaviours, as for the Animator.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component.h"

namespace engine {

class SkeletonAnimation final : public Behaviour, public AnimationTicker {
 public:
  static constexpr int kMaxTracks = 8;

  std::string folder = "Animations/";  // prefix of every animation name
  float timeScale = 1;
  std::string startAnimation;          // played on track 0 when enabled the first time
  bool startLoop = true;

  // False (with a warning) when there is no clip of that name or the track is out of range.
  bool SetAnimation(int track, const std::string& name, bool loop);
  bool AddAnimation(int track, const std::string& name, bool loop, float delay);

  // Name of what the track plays now, "" when it is empty.
  std::string CurrentAnimation(int track) const;
  int QueuedCount(int track) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Tick(float seconds, int64_t frame) override;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    bool loop = false;
    float delay = 0;
  };
  struct Track {
    Entry current;
    ClipPlayer player;
    bool pendingStart = false;
    std::deque<Entry> queue;
    uint64_t generation = 0;
  };

  std::shared_ptr<AnimationClip> LoadClip(const std::string& name);
  Track* TrackAt(int track, bool create);
  void Start(Track& t, Entry entry, double startTime);
  bool Fire(const AnimEvent& e, const Track& t, uint64_t generation);

  std::vector<Track> m_tracks;
  bool m_startPlayed = false;
};

}  // namespace engine
