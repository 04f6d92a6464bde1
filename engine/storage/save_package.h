// The game's private saved data: lists of records by key in one SQLite database, and PNG
// pictures as files beside it, all in one data folder. Damaged data is never used and never
// lost: it is kept aside under a name that says so, a warning is logged, and it reads as
// absent, so the caller starts over with an empty list. A value that could not be read at
// all (the disk failed, the database could not be opened) is told apart from an absent one,
// so that the caller never writes over data it could not see.
#pragma once

#include <chrono>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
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

// What reading a key found.
enum class ReadStatus {
  Read,      // the value is there
  Absent,    // nothing is stored under the key
  SetAside,  // it was damaged and is kept aside: read as absent, may be written anew
  Failed,    // it could not be read: it may well be there, so do not write over it
};

// A picture file of the data folder.
struct PictureFile {
  std::string name;
  std::filesystem::file_time_type modified;
};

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

  // Saves a picture and the list that names it as one change: the picture under `picture`,
  // a name no file has yet, then the list in one transaction, then the pictures the list
  // no longer names (`obsolete`). False (logged) when the picture or the list could not be
  // written: then nothing has changed. Killed at any point, the folder holds the old list
  // with its pictures or the new one with its own, and at most pictures no list names.
  template <typename T>
  bool SaveListWithPicture(std::string_view key, const std::vector<T>& records, const Serializer<T>& serializer,
                           std::string_view picture, const Image& image,
                           std::span<const std::string> obsolete) {
    if (records.size() > kMaxSavedRecords) {
      Log::Warning("Refused to save '" + std::string(key) + "': too many records");
      return false;
    }
    return SaveValueWithPicture(key, EncodeSaveList(records, serializer), picture, image, obsolete);
  }

  // nullopt when the key is missing, its value is damaged (then kept aside, see above) or
  // it could not be read; `status` tells which.
  template <typename T>
  std::optional<std::vector<T>> LoadList(std::string_view key, const Serializer<T>& serializer,
                                         ReadStatus* status = nullptr) {
    ReadStatus found = ReadStatus::Read;
    std::optional<std::vector<uint8_t>> value = LoadValue(key, &found);
    std::optional<std::vector<T>> records;
    if (value) {
      std::string why;
      records = DecodeSaveList(*value, serializer, why);
      if (!records) found = SetAsideValue(key, *value, why) ? ReadStatus::SetAside : ReadStatus::Failed;
    }
    if (status != nullptr) *status = found;
    return records;
  }

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);

  // The raw framed value of a key, as SaveList wrote it.
  bool SaveValue(std::string_view key, std::span<const uint8_t> value);
  bool SaveValueWithPicture(std::string_view key, std::span<const uint8_t> value, std::string_view picture,
                            const Image& image, std::span<const std::string> obsolete);
  std::optional<std::vector<uint8_t>> LoadValue(std::string_view key, ReadStatus* status = nullptr);
  // Moves the value to key + ".damaged-<time>" and removes `key`, with a warning. False
  // when it could not be moved (it then stays under `key`).
  bool SetAsideValue(std::string_view key, std::span<const uint8_t> value,
                     const std::string& why);

  // Whether saves can succeed at all: false when the database is open for reading only or
  // not open. A writable store may still fail a save (a full disk).
  bool Writable() const;

  // Pictures are files <dataDir>/<name>, written atomically. The name must be a plain file
  // name ending in ".png" (see IsPlainPictureName); others are refused with a warning.
  bool SavePicture(std::string_view name, const Image& image);
  // nullopt when missing or refused; an undecodable file is renamed <name>.damaged-<time>.
  std::optional<Image> LoadPicture(std::string_view name);
  // True when no picture of that name remains.
  bool DeletePicture(std::string_view name);
  // The picture files of the folder (plain names ending in ".png"), in no set order.
  std::vector<PictureFile> Pictures() const;
  // The pictures that data kept aside may name: every picture that was in the folder when a
  // damaged list, or the whole database, was set aside. A later game that can read that data
  // needs them, so a sweep of pictures that no list names must spare these. nullopt when it
  // cannot be told (the note could not be written or read): then spare every picture.
  std::optional<std::set<std::string>> KeptAsidePictures();

  // No folder separators, no "..", not absolute, no control characters, no leading '.',
  // at most 255 bytes and ending in ".png" (so a picture can never replace the database).
  static bool IsPlainPictureName(std::string_view name);

  const std::filesystem::path& DataDir() const { return m_dataDir; }
  const std::filesystem::path& DatabaseFile() const;

 private:
  std::optional<std::filesystem::path> PicturePath(std::string_view name) const;

  bool HasListTable();
  // Notes every picture of the folder as kept aside; inside the caller's transaction if any.
  bool RecordKeptPictures();
  // After the database was found damaged and set aside: notes the pictures it may name.
  void KeepPicturesOfDamagedDatabase();

  std::filesystem::path m_dataDir;
  std::unique_ptr<Database> m_db;
  bool m_emptyDatabase = false;  // open for reading, but never written: holds nothing
  std::filesystem::path m_keptDatabase;  // the set-aside database whose pictures are noted
  bool m_keptPicturesUnknown = false;
};

}  // namespace engine
