// The game's private saved data: lists of records by key in one SQLite database, and PNG
// pictures as files beside it, all in one data folder. Damaged data is never used and never
// lost: it is kept aside under a name that says so, a warning is logged, and it reads as
// absent, so the caller starts over with an empty list.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/storage/save_container.h"
#include "engine/storage/serializer.h"

namespace engine {

class Database;

class SavePackage final {
 public:
  // Creates the folder if needed; the database is <dataDir>/saves.db.
  explicit SavePackage(std::filesystem::path dataDir);
  ~SavePackage();
  SavePackage(const SavePackage&) = delete;
  SavePackage& operator=(const SavePackage&) = delete;

  // Replaces the list under `key` in one transaction. False (logged) when it could not be
  // written; the list stored before is then still there.
  template <typename T>
  bool SaveList(std::string_view key, const std::vector<T>& records,
                const Serializer<T>& serializer) {
    if (records.size() > kMaxSavedRecords) {  // it could never be read back
      Log::Warning("Refused to save '" + std::string(key) + "': too many records");
      return false;
    }
    return SaveValue(key, EncodeSaveList(records, serializer));
  }

  // nullopt when the key is missing or its value is damaged (then kept aside, see above).
  template <typename T>
  std::optional<std::vector<T>> LoadList(std::string_view key, const Serializer<T>& serializer) {
    std::optional<std::vector<uint8_t>> value = LoadValue(key);
    if (!value) return std::nullopt;
    std::string why;
    std::optional<std::vector<T>> records = DecodeSaveList(*value, serializer, why);
    if (!records) SetAsideValue(key, *value, why);
    return records;
  }

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);

  // The raw framed value of a key, as SaveList wrote it.
  bool SaveValue(std::string_view key, std::span<const uint8_t> value);
  std::optional<std::vector<uint8_t>> LoadValue(std::string_view key);
  // Moves the value to key + ".damaged-<time>" and removes `key`, with a warning.
  void SetAsideValue(std::string_view key, std::span<const uint8_t> value,
                     const std::string& why);

  // Pictures are files <dataDir>/<name>, written atomically. The name must be a plain file
  // name ending in ".png" (see IsPlainPictureName); others are refused with a warning.
  bool SavePicture(std::string_view name, const Image& image);
  // nullopt when missing or refused; an undecodable file is renamed <name>.damaged-<time>.
  std::optional<Image> LoadPicture(std::string_view name);
  // True when no picture of that name remains.
  bool DeletePicture(std::string_view name);

  // No folder separators, no "..", not absolute, no control characters, no leading '.',
  // at most 255 bytes and ending in ".png" (so a picture can never replace the database).
  static bool IsPlainPictureName(std::string_view name);

  const std::filesystem::path& DataDir() const { return m_dataDir; }
  const std::filesystem::path& DatabaseFile() const;

 private:
  std::optional<std::filesystem::path> PicturePath(std::string_view name) const;

  std::filesystem::path m_dataDir;
  std::unique_ptr<Database> m_db;
};

}  // namespace engine
