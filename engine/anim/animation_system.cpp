/*
 * Ticks the registered tickers once per AfterUpdate and lets them come and go during that pass.
 * They are held as plain pointers, so a ticker must be removed before it is destroyed. Removal
 * during the pass only nulls the slot, which keeps the loop's indices valid, and the nulls are
 * erased afterwards.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<AnimationSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<AnimationSystem>());
}

AnimationSystem* AnimationSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::AfterUpdate() {
  const Time& time = Engine::Current().time;
  m_inPass = true;
  // Tickers added during the pass land beyond this count and first tick in the next one.
  const size_t count = m_tickers.size();
  for (size_t i = 0; i < count; ++i)
    if (AnimationTicker* t = m_tickers[i]) t->Tick(time.deltaTime, time.frameCount);
  m_inPass = false;
  std::erase(m_tickers, nullptr);
}

void AnimationSystem::Add(AnimationTicker& ticker) {
  if (std::find(m_tickers.begin(), m_tickers.end(), &ticker) == m_tickers.end()) m_tickers.push_back(&ticker);
}

void AnimationSystem::Remove(AnimationTicker& ticker) {
  auto it = std::find(m_tickers.begin(), m_tickers.end(), &ticker);
  if (it == m_tickers.end()) return;
  if (m_inPass)
    *it = nullptr;
  else
    m_tickers.erase(it);
}

}  // namespace engine
