/*
 * Connects animation event messages to the audio manager. Awake binds each message name to the
 * method of the same name, and Start fetches the sprite whose visibility gates some of them. The
 * audio manager is looked up anew for each sound, and a sound is dropped when there is none.
 */
#include "game/core/animation_sounds.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"

namespace game {

namespace {
// A message carrying something other than a string gives an empty name.
std::string Text(const engine::MessageArg& arg) {
  if (const std::string* text = std::get_if<std::string>(&arg)) return *text;
  return {};
}
}  // namespace

void AnimationSounds::Awake() {
  OnMessage("AE_DefaultPlayAudio", [this](const engine::MessageArg& a) { AE_DefaultPlayAudio(Text(a)); });
  OnMessage("AE_DefaultMultPlayAudio", [this](const engine::MessageArg& a) { AE_DefaultMultPlayAudio(Text(a)); });
  OnMessage("AE_PlayAudio", [this](const engine::MessageArg& a) { AE_PlayAudio(Text(a)); });
  OnMessage("AE_MultPlayAudio", [this](const engine::MessageArg& a) { AE_MultPlayAudio(Text(a)); });
  OnMessage("AE_StopAudio", [this](const engine::MessageArg& a) { AE_StopAudio(Text(a)); });
  OnMessage("AE_PlayLoopAudio", [this](const engine::MessageArg& a) { AE_PlayLoopAudio(Text(a)); });
  OnMessage("AE_PlayRandomAudio", [this](const engine::MessageArg& a) { AE_PlayRandomAudio(Text(a)); });
}

void AnimationSounds::Start() { m_Sprite = gameObject()->GetComponent<engine::SpriteRenderer>(); }

// Without a sprite renderer, or before Start has run, this is false and the gated sounds stay
// silent.
bool AnimationSounds::Visible() const {
  engine::SpriteRenderer* sprite = m_Sprite.Get();
  return sprite && sprite->isVisible();
}

void AnimationSounds::AE_DefaultPlayAudio(const std::string& name) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(name, false, 1, 1);
}

void AnimationSounds::AE_DefaultMultPlayAudio(const std::string& name) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(name, 1, 1);
}

void AnimationSounds::AE_PlayAudio(const std::string& name) {
  if (Visible()) AE_DefaultPlayAudio(name);
}

void AnimationSounds::AE_MultPlayAudio(const std::string& name) {
  if (Visible()) AE_DefaultMultPlayAudio(name);
}

// Not gated by visibility, so a loop can still be stopped after its prop has left the screen.
void AnimationSounds::AE_StopAudio(const std::string& name) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Stop(name);
}

void AnimationSounds::AE_PlayLoopAudio(const std::string& name) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(name, true, 1, 1);
}

void AnimationSounds::AE_PlayRandomAudio(const std::string& names) {
  if (!Visible()) return;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t space = names.find(' ', start);
    // "a b" gives "a", then continues at index 2 and takes the rest, "b". At the last name `space`
    // is npos and substr cuts the oversized length to the end of the text.
    parts.push_back(names.substr(start, space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  // At least one part exists even for empty input, so the range is never empty.
  const std::string& pick = parts[engine::Random::Range(0, static_cast<int>(parts.size()))];
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(pick, 1, 1);
}

void RegisterAnimationSounds(engine::Registry& r) {
  r.Register<AnimationSounds>("AE_Audio");
}

}  // namespace game
