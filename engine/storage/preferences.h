// Small settings by key (first run, last colour, prompt counters), in their own SQLite
// database <dataDir>/prefs.db. Each Set is committed at once. A damaged database is set
// aside as <name>.damaged-<time> and the store starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Database;

class Preferences final {
 public:
  explicit Preferences(std::filesystem::path dataDir);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A missing key, or one that holds the other kind of value, reads as `fallback`
  // (the second case with a warning).
  int64_t GetInt(std::string_view key, int64_t fallback = 0);
  std::string GetString(std::string_view key, std::string_view fallback = {});
  // False (logged) when the value could not be stored.
  bool SetInt(std::string_view key, int64_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);

  const std::filesystem::path& DatabaseFile() const;

 private:
  enum class Kind { Missing, Int, Text, Other };
  Kind Lookup(std::string_view key, int64_t* number, std::string* text);
  bool Put(std::string_view key, const int64_t* number, std::string_view text);

  std::unique_ptr<Database> m_db;
};

}  // namespace engine
