/*
 * Builds the picture file names from a kind and a local time and recognises names of that shape;
 * the length, digit range and suffix checked must match the format string.
 */
#include "game/records/picture_names.h"

#include <algorithm>
#include <cstdio>

namespace game {

std::string TimedPictureName(const char* kind, std::time_t when) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char text[80];  // room for any int the formatter could meet
  std::snprintf(text, sizeof text, "%.4s%04d%02d%02d%02d%02d%02d.png", kind, local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool IsTimedPictureName(const std::string& name, const char* kind) {
  // 4 letters, 14 digits and 4 for ".png" make 22. Only digits are asked for, so a month of 99
  // would pass.
  if (name.size() != 22 || name.compare(0, 4, kind, 4) != 0 || !name.ends_with(".png")) return false;
  return std::all_of(name.begin() + 4, name.begin() + 18, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace game
