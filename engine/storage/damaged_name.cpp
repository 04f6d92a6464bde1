#include "engine/storage/damaged_name.h"

#include <ctime>

namespace engine {

std::string DamagedSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Main thread only; localtime's shared buffer is not a concern here.
  if (const std::tm* t = std::localtime(&now)) local = *t;
  char text[32];
  std::strftime(text, sizeof text, ".damaged-%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace engine
