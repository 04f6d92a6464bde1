// The one place that talks to the analytics service. The game records events by
// name only; the service of a run keeps them on the device.
#pragma once

#include <memory>
#include <string_view>

#include "engine/storage/analytics.h"

namespace game {

class FireBaseAnalytic final {
 public:
  // Sends one event; whatever the service raises is logged and goes no further.
  static void LogEvent(std::string_view name);

  // The service in use: the local one in the data folder unless replaced.
  static engine::AnalyticsService* Service();
  // Null goes back to the local service (made again on next use).
  static void SetService(std::unique_ptr<engine::AnalyticsService> service);
};

}  // namespace game
