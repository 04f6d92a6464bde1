// The file suffix of asset and scene package files (zip archives made by toycar-package).
// A package file is addressed as base address + package name + kPackageSuffix.
#pragma once

#include <string_view>

namespace engine {

inline constexpr std::string_view kPackageSuffix = ".tcspack";
static_assert(kPackageSuffix.size() == 8 && kPackageSuffix.front() == '.');

// A path inside a package: relative, '/'-separated, no empty, "." or ".." parts, no '\\',
// ':' or control characters. The packaging tool and the loader both refuse anything else.
bool IsSafeEntryPath(std::string_view path);

}  // namespace engine
