/*
 * Passes event names to one analytics service shared by the whole process and made on first use,
 * and stops its exceptions from reaching the game.
 */
#include "game/promo/fire_base_analytic.h"

#include <exception>
#include <string>

#include "game/core/app.h"
#include "game/core/services.h"

namespace game {

namespace {

// Being local to the function, the holder is built on the first call, whatever the order of other
// static objects.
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

void FireBaseAnalytic::SetService(std::unique_ptr<engine::AnalyticsService> service) { Slot() = std::move(service); }

void FireBaseAnalytic::LogEvent(std::string_view name) {
  // Service() is called inside the try as well, because making the local service can itself throw.
  try {
    Service()->LogEvent(name);
  } catch (const std::exception& e) {
    App::Log(std::string("FireBaseAnalytic: ") + e.what());
  } catch (...) {
    App::Log("FireBaseAnalytic: unknown error");
  }
}

}  // namespace game
