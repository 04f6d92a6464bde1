/*
 * Turns ease names into enum values and back, and computes eased progress. FindEase and EaseName
 * search the same table, so the two directions agree, and EaseByName adds the fallback. Evaluate
 * picks the tweeny formula in a switch of its own, so a new curve needs an entry in the enum, in
 * the table and in that switch.
 */
#include "engine/tween/easing.h"

#include <tweeny/easing.h>

#include <cctype>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Entry {
  const char* name;
  Ease ease;
};

// Spelled without the "ease" prefix, which FindEase strips before it compares. The searches
// compare entries and do not index by enum value, so the order here is free.
constexpr Entry kNames[] = {
    {"linear", Ease::Linear},
    {"inQuad", Ease::InQuad}, {"outQuad", Ease::OutQuad}, {"inOutQuad", Ease::InOutQuad},
    {"inCubic", Ease::InCubic}, {"outCubic", Ease::OutCubic}, {"inOutCubic", Ease::InOutCubic},
    {"inQuart", Ease::InQuart}, {"outQuart", Ease::OutQuart}, {"inOutQuart", Ease::InOutQuart},
    {"inQuint", Ease::InQuint}, {"outQuint", Ease::OutQuint}, {"inOutQuint", Ease::InOutQuint},
    {"inSine", Ease::InSine}, {"outSine", Ease::OutSine}, {"inOutSine", Ease::InOutSine},
    {"inExpo", Ease::InExpo}, {"outExpo", Ease::OutExpo}, {"inOutExpo", Ease::InOutExpo},
    {"inCirc", Ease::InCirc}, {"outCirc", Ease::OutCirc}, {"inOutCirc", Ease::InOutCirc},
    {"inBack", Ease::InBack}, {"outBack", Ease::OutBack}, {"inOutBack", Ease::InOutBack},
    {"inElastic", Ease::InElastic}, {"outElastic", Ease::OutElastic}, {"inOutElastic", Ease::InOutElastic},
    {"inBounce", Ease::InBounce}, {"outBounce", Ease::OutBounce}, {"inOutBounce", Ease::InOutBounce},
};

std::string Lower(std::string_view s) {
  std::string out;
  // The cast comes first because tolower is undefined for negative values, which bytes above 0x7f
  // are where char is signed.
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// A template because each tweeny curve is an object of its own type. The ends are floats on
// purpose: with int ends the result would be an int too and lose its fraction.
template <typename E>
float Run(const E& e, float t) {
  return e.run(t, 0.0f, 1.0f);
}

}  // namespace

std::optional<Ease> FindEase(std::string_view name) {
  std::string key = Lower(name);
  // The key is already lower case: "EaseOutQuad" became "easeoutquad" and is now cut to "outquad".
  // A bare "ease" is kept whole and matches nothing.
  if (key.rfind("ease", 0) == 0 && key.size() > 4) key = key.substr(4);
  for (const Entry& e : kNames)
    if (Lower(e.name) == key) return e.ease;
  return std::nullopt;
}

Ease EaseByName(std::string_view name) {
  if (auto e = FindEase(name)) return *e;
  // The message spells out the curve's name, so it has to change together with kDefaultEase.
  Log::Warning("Unknown ease \"" + std::string(name) + "\"; using outExpo");
  return kDefaultEase;
}

const char* EaseName(Ease ease) {
  for (const Entry& e : kNames)
    if (e.ease == ease) return e.name;
  // Each enumerator has a table entry, so only a number cast to Ease from outside the enum gets
  // here.
  return "linear";
}

float Evaluate(Ease ease, float t) {
  // Progress outside the range is clamped as well: a t of 1.2 gives 1, whatever the curve.
  if (t <= 0) return 0;
  if (t >= 1) return 1;  // some curves (outExpo) stop just short of their end
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
  }
  // The switch has no default label, so that compilers can warn about an enumerator without a
  // case. A value outside the enum eases linearly.
  return t;
}

}  // namespace engine
