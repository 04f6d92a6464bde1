/*
 * Passes named events to a single analytics service shared by the whole process. Service makes a
 * local one on first use, SetService swaps it, and LogEvent stops exceptions so that a failing
 * service cannot interrupt the game code reporting an event.
 */
#include "game/promo/fire_base_analytic.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "game/core/services.h"

namespace game {

namespace {

std::unique_ptr<engine::AnalyticsService>& Slot() {
  static std::unique_ptr<engine::AnalyticsService> service;
  return service;
}

}  // namespace

engine::AnalyticsService* FireBaseAnalytic::Service() {
  auto& service = Slot();
  if (!service) service = std::make_unique<engine::LocalAnalytics>(DataDirectory());
  return service.get();
}

// Destroys the previous service, so a pointer kept from Service() dangles afterwards.
void FireBaseAnalytic::SetService(std::unique_ptr<engine::AnalyticsService> service) { Slot() = std::move(service); }

void FireBaseAnalytic::LogEvent(std::string_view name) {
  try {
    Service()->LogEvent(name);
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("FireBaseAnalytic: ") + e.what());
  } catch (...) {
    engine::Log::Info("FireBaseAnalytic: unknown error");
  }
}

}  // namespace game
