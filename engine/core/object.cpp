/*
 * Numbers objects from 1 and nulls the shared handle on destruction, emptying weak references.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
uint64_t g_lastInstanceId = 0;
}

Object::Object() : m_handle(std::make_shared<ObjectHandle>()), m_id(++g_lastInstanceId) {
  m_handle->target = this;
}

Object::~Object() { m_handle->target = nullptr; }

}  // namespace engine
