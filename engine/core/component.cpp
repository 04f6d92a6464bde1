/*
 * Connects components to their object, the type registry and the engine. Enabled changes and
 * sequences are passed on to the current Engine, while messages are handled here, through the list
 * that OnMessage fills and ReceiveMessage searches.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }

std::string_view Component::TypeName() const {
  const TypeInfo* type = Registry::Instance().Find(typeid(*this));
  return type ? std::string_view(type->name) : std::string_view{};
}

void Behaviour::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Outside a scene only the flag changes; the engine hears of a change only for a living
  // behaviour whose object is in a scene.
  if (gameObject() && gameObject()->scene() && IsAlive() && Engine::HasCurrent())
    Engine::Current().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return m_enabled && IsAlive() && gameObject() && gameObject()->scene() &&
         gameObject()->activeInHierarchy();
}

void Behaviour::OnMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : m_messages)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  m_messages.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  for (size_t i = 0; i < m_messages.size(); ++i)
    if (m_messages[i].first == name) {
      // A handler that registers a new name can also reallocate m_messages. The copy survives
      // that, and the list is not read again after the call.
      MessageHandler handler = m_messages[i].second;  // the handler may replace itself
      handler(arg);
      return true;
    }
  return false;
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
  return Engine::Current().StartSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { Engine::Current().StopSequence(id); }

void Behaviour::StopAllSequences() { Engine::Current().StopAllSequences(*this); }

}  // namespace engine
