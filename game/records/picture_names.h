// Names of the pictures kept beside the records: a four-letter kind ("Body", "Road") and the
// local time of the save, "Body20270104161530.png", so that a folder lists them in order.
#pragma once

#include <ctime>
#include <string>

namespace game {

std::string TimedPictureName(const char* kind, std::time_t when);
// Whether `name` has the shape TimedPictureName gives a picture of that kind.
bool IsTimedPictureName(const std::string& name, const char* kind);

}  // namespace game
