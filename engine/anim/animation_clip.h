// An animation clip: keyframes of properties of an object and its children by
// time, and events that call a named operation at a time. Content file
// resources/<name>.anim, JSON (see docs/animation.md):
//
//   {"length": 1.2,
//    "curves": [{"path": "Head", "property": "rotation", "keys": [[0, 0], [0.6, 12], [1.2, 0]]},
//               {"path": "", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
//               {"path": "Eyes", "property": "sprite", "keys": [[0, "Textures/dino/eyes_open"]]}],
//    "events": [{"time": 0.6, "function": "AE_PlayAudio", "arg": "pop"}]}
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

enum class AnimProperty : uint8_t { Position, Rotation, Scale, Alpha, Sprite, Field };

struct AnimKey {
  float time = 0;
  std::array<float, 4> v{};  // numbers
  nlohmann::json value;      // texts and other values shown as they are (no blending)
};

struct AnimCurve {
  std::string path;          // child path from the animated object; "" is the object itself
  AnimProperty property = AnimProperty::Position;
  std::string typeName, field;  // Field: "SpriteRenderer.color" → type and field name
  int width = 0;             // numbers per key; 0: stepped values in `value`
  bool step = false;         // hold each key until the next
  std::vector<AnimKey> keys; // sorted by time
};

struct AnimEvent {
  float time = 0;
  std::string function;
  MessageArg arg;
};

class AnimationClip final : public Asset {
 public:
  // Limits for content read from files.
  static constexpr size_t kMaxCurves = 512, kMaxKeys = 4096, kMaxEvents = 256;
  static constexpr float kMaxLength = 3600;

  // Reads a clip; null with `error` set when the text is not a valid clip.
  static std::shared_ptr<AnimationClip> Parse(const std::string& text, std::string& error);

  float length = 0;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;  // sorted by time
};

// Registers the "animation clip" asset kind: name "Animations/dino_idle" reads
// resources/Animations/dino_idle.anim.
void RegisterAnimationClipKind();

}  // namespace engine
