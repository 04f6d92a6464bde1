// Content files served from memory, as if they were on disk.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/content/resources.h"

namespace test {

class MemorySource final : public engine::ContentSource {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> Read(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool Exists(const std::string& path) const override { return files.count(path) > 0; }
};

}  // namespace test
