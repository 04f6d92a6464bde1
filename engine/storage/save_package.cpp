/*
 * Keeps framed lists as blobs under text keys in an SQLite table and PNG pictures as files in the
 * same folder. The header's templates encode and decode records and pass the raw bytes through
 * SaveValue and LoadValue; a value that fails to decode goes to SetAsideValue, which moves it to a
 * new key. When a step's result code shows a damaged database, RecoverIfDamaged swaps in a fresh
 * one, and KeepPicturesOfDamagedDatabase must follow, so that the pictures the old one may name
 * are noted. KeptAsidePictures hands those notes to a caller that wants to remove unlisted
 * pictures.
 */
#include "engine/storage/save_package.h"

#include <system_error>

#include "engine/image/png.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/damaged_name.h"
#include "engine/storage/database.h"

namespace engine {
namespace {

// kept_pictures: the pictures that kept-aside data may name (see KeptAsidePictures).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS lists (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS kept_pictures (name TEXT PRIMARY KEY NOT NULL)";

// A body picture is at most a few MiB; a larger file is not one of ours.
constexpr size_t kMaxPictureFile = 64u << 20;
constexpr int kMaxPictureSide = 4096;

void RemoveStaleTemps(const std::filesystem::path& dir) {
  // Temporary files of writes that a killed process never finished.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    // Needs a leading dot, the ending and at least one character between, so ".a.tmp" goes and
    // ".tmp" stays. Neither saves.db nor a name that IsPlainPictureName accepts can match.
    if (name.size() > 5 && name.front() == '.' && name.ends_with(".tmp"))
      std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

SavePackage::SavePackage(std::filesystem::path dataDir) : m_dataDir(std::move(dataDir)) {
  std::error_code ec;
  // The folder has to exist before the database is opened, because SQLite creates a missing file
  // but not a missing folder.
  std::filesystem::create_directories(m_dataDir, ec);
  if (ec) Log::Error("Could not create the data folder " + m_dataDir.string() + ": " + ec.message());
  RemoveStaleTemps(m_dataDir);
  m_db = std::make_unique<Database>(m_dataDir / "saves.db", kSchema);
  // A database never written to (created empty on a disk that then filled up) has no table.
  if (m_db->IsOpen() && m_db->IsReadOnly()) m_emptyDatabase = !HasListTable();
  // Opening the database above may already have set a damaged file aside, so this check comes
  // after it.
  KeepPicturesOfDamagedDatabase();
}

// Outside a transaction each insert commits by itself, so a failure halfway leaves some names
// noted. The caller must take false as "the notes are incomplete". OR IGNORE lets a picture noted
// on an earlier occasion pass without an error.
bool SavePackage::RecordKeptPictures() {
  Statement put(m_db->Handle(), "INSERT OR IGNORE INTO kept_pictures (name) VALUES (?1)");
  if (!put.Prepared()) return false;
  for (const PictureFile& picture : Pictures()) {
    put.BindText(1, picture.name);
    if (put.Step() != SQLITE_DONE) return false;
    put.Reset();
  }
  return true;
}

void SavePackage::KeepPicturesOfDamagedDatabase() {
  // Comparing with the last path handled makes repeated calls harmless: one set-aside file is
  // noted once, and a second one gets its own round.
  if (m_db->LastSetAside().empty() || m_db->LastSetAside() == m_keptDatabase) return;
  m_keptDatabase = m_db->LastSetAside();
  if (Writable() && RecordKeptPictures()) return;
  // Which pictures the kept database names is now unknown: none is to be swept in this run.
  m_keptPicturesUnknown = true;
  Log::Warning("Could not note the pictures of the kept-aside database; no picture is removed in this run");
}

// An empty set means that nothing is noted, while nullopt means that the notes cannot be relied
// on. Once m_keptPicturesUnknown is set, the answer stays nullopt for the life of this object.
std::optional<std::set<std::string>> SavePackage::KeptAsidePictures() {
  if (m_keptPicturesUnknown || !m_db->IsOpen()) return std::nullopt;
  Statement get(m_db->Handle(), "SELECT name FROM kept_pictures");
  if (!get.Prepared()) return std::nullopt;
  std::set<std::string> names;
  int code = SQLITE_ROW;
  while ((code = get.Step()) == SQLITE_ROW) names.insert(get.ColumnText(0));
  // The loop also ends on an error, and then the set may be cut short. Returning it would make
  // noted pictures look free to remove.
  if (code != SQLITE_DONE) return std::nullopt;
  return names;
}

bool SavePackage::HasListTable() {
  Statement get(m_db->Handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'lists'");
  // Only a query that ran to its end without a row proves the table absent. A failed prepare or
  // step counts as "has the table", so that unreadable data is not reported as empty.
  return !get.Prepared() || get.Step() != SQLITE_DONE;
}

bool SavePackage::Writable() const { return m_db->IsOpen() && !m_db->IsReadOnly(); }

// Defined here because the unique_ptr needs the complete Database type to destroy it, and the
// header only declares that class.
SavePackage::~SavePackage() = default;

const std::filesystem::path& SavePackage::DatabaseFile() const { return m_db->File(); }

bool SavePackage::SaveValue(std::string_view key, std::span<const uint8_t> value) {
  if (!Writable()) {
    Log::Warning("Could not save '" + std::string(key) + "': the saved data can only be read");
    return false;
  }
  // The second pass runs only after the first one found the database damaged and a fresh one took
  // its place. Any other error ends the loop in the first pass.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Statement put(m_db->Handle(), "INSERT OR REPLACE INTO lists (key, value) VALUES (?1, ?2)");
    // SQLite reads the schema while preparing, so damage can show before any step. The prepare
    // code is therefore passed on to the recovery below as well.
    int code = put.Prepared() ? SQLITE_OK : put.PrepareCode();
    if (put.Prepared()) {
      put.BindText(1, key);
      put.BindBlob(2, value);
      code = put.Step();
      if (code == SQLITE_DONE) {
        // The insert has already committed by itself here, so the save counts as done whatever the
        // checkpoint achieves.
        m_db->Checkpoint();
        return true;
      }
    }
    // A database found damaged now is set aside and the save goes into the fresh one.
    if (attempt == 0 && m_db->RecoverIfDamaged(code)) {
      KeepPicturesOfDamagedDatabase();
      continue;
    }
    Log::Warning("Could not save '" + std::string(key) + "': " +
                 (m_db->IsOpen() ? sqlite3_errmsg(m_db->Handle()) : "no database"));
    return false;
  }
  return false;
}

bool SavePackage::SaveValueWithPicture(std::string_view key, std::span<const uint8_t> value,
                                       std::string_view picture, const Image& image,
                                       std::span<const std::string> obsolete) {
  if (!Writable()) {
    Log::Warning("Could not save '" + std::string(key) + "': the saved data can only be read");
    return false;
  }
  std::optional<std::filesystem::path> path = PicturePath(picture);
  if (!path) return false;
  std::error_code ec;
  // An existing file may belong to the stored list, and the clean-up after a failure below would
  // delete it. When the check itself fails, the name is treated as taken.
  if (std::filesystem::exists(*path, ec) || ec) {
    Log::Warning("Could not save '" + std::string(key) + "': picture " + std::string(picture) + " already exists");
    return false;
  }
  // The picture is on the device before the list names it. A write that failed only after
  // its rename (the folder flush) leaves the file, which nothing will list.
  if (!SavePicture(picture, image)) {
    DeletePicture(picture);
    return false;
  }
  if (!SaveValue(key, value)) {
    // The new list was not stored, so no list names this picture.
    DeletePicture(picture);
    return false;
  }
  // Old pictures go only after the new list is committed; removing them earlier could leave the
  // stored list naming missing files. A failed removal is logged by DeletePicture and does not
  // undo the save.
  for (const std::string& name : obsolete)
    if (!name.empty() && name != picture) DeletePicture(name);
  return true;
}

std::optional<std::vector<uint8_t>> SavePackage::LoadValue(std::string_view key, ReadStatus* status) {
  ReadStatus unused = ReadStatus::Read;
  ReadStatus& found = status != nullptr ? *status : unused;
  // The early returns and the SQLITE_DONE case below rely on this starting value; the other
  // outcomes overwrite it.
  found = ReadStatus::Absent;
  if (!m_db->IsOpen() && m_db->IsMissing()) return std::nullopt;
  // Without the table the query could not be prepared, and an empty store would be reported as
  // Failed instead of Absent.
  if (m_db->IsOpen() && m_emptyDatabase) return std::nullopt;
  Statement get(m_db->Handle(), "SELECT value FROM lists WHERE key = ?1");
  int code = get.Prepared() ? SQLITE_OK : get.PrepareCode();
  if (get.Prepared()) {
    get.BindText(1, key);
    code = get.Step();
    if (code == SQLITE_ROW) {
      if (get.ColumnType(0) == SQLITE_BLOB) {
        found = ReadStatus::Read;
        return get.ColumnBlob(0);
      }
      std::vector<uint8_t> raw = get.ColumnBlob(0);
      // If the move fails, the value is still under its key, so the status must be Failed to keep
      // the caller from writing over it.
      found = SetAsideValue(key, raw, "not a binary value") ? ReadStatus::SetAside : ReadStatus::Failed;
      return std::nullopt;
    }
    if (code == SQLITE_DONE) return std::nullopt;
  }
  if (m_db->RecoverIfDamaged(code)) {
    found = ReadStatus::SetAside;  // the whole damaged file, kept beside the fresh one
    KeepPicturesOfDamagedDatabase();
    return std::nullopt;
  }
  found = ReadStatus::Failed;
  Log::Warning("Could not load '" + std::string(key) + "': " +
               (m_db->IsOpen() ? sqlite3_errmsg(m_db->Handle()) : "no database"));
  return std::nullopt;
}

// False also covers a query that failed, so it does not prove that the key is absent.
bool SavePackage::HasKey(std::string_view key) {
  Statement get(m_db->Handle(), "SELECT 1 FROM lists WHERE key = ?1");
  if (!get.Prepared()) return false;
  get.BindText(1, key);
  int code = get.Step();
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE && m_db->RecoverIfDamaged(code)) KeepPicturesOfDamagedDatabase();
  return false;
}

bool SavePackage::DeleteKey(std::string_view key) {
  Statement del(m_db->Handle(), "DELETE FROM lists WHERE key = ?1");
  if (!del.Prepared()) return false;
  del.BindText(1, key);
  int code = del.Step();
  // Deleting a key that does not exist also ends in SQLITE_DONE and returns true.
  if (code == SQLITE_DONE) {
    m_db->Checkpoint();
    return true;
  }
  if (m_db->RecoverIfDamaged(code))
    KeepPicturesOfDamagedDatabase();
  else
    Log::Warning("Could not delete '" + std::string(key) + "': " + sqlite3_errmsg(m_db->Handle()));
  return false;
}

bool SavePackage::SetAsideValue(std::string_view key, std::span<const uint8_t> value,
                                const std::string& why) {
  std::string base = std::string(key) + DamagedSuffix();
  std::string aside = base;
  // If the base name is taken, it tries base-1, then base-2, until HasKey finds no such key.
  for (int n = 1; HasKey(aside); ++n) aside = base + "-" + std::to_string(n);

  // All in one transaction: the damaged value is either still under its key or moved, with
  // a note of the pictures it may name (every picture there is now).
  bool moved = false;
  if (sqlite3* db = m_db->Handle();
      db != nullptr && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    // A plain INSERT, unlike the OR REPLACE in SaveValue, fails if the aside key exists after all,
    // so an earlier kept value is not overwritten.
    Statement put(db, "INSERT INTO lists (key, value) VALUES (?1, ?2)");
    Statement del(db, "DELETE FROM lists WHERE key = ?1");
    if (put.Prepared() && del.Prepared()) {
      put.BindText(1, aside);
      put.BindBlob(2, value);
      del.BindText(1, key);
      // The chain stops at the first failure and leaves `moved` false, which leads to the
      // rollback. The copy, the removal and the picture notes thus take effect together or not at
      // all.
      moved = put.Step() == SQLITE_DONE && del.Step() == SQLITE_DONE && RecordKeptPictures();
    }
    // The commit is where a full disk shows: only a commit that went through moved it.
    moved = moved && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (moved) m_db->Checkpoint();
    // SQLite ends the transaction itself on some errors, such as a full disk. Autocommit is off
    // only while a transaction is still open, so ROLLBACK is sent just in that case.
    if (!moved && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (moved)
    Log::Warning("Saved list '" + std::string(key) + "' is damaged (" + why + "); kept as '" +
                 aside + "', reading it as absent");
  else
    Log::Warning("Saved list '" + std::string(key) + "' is damaged (" + why +
                 ") and could not be kept aside; it stays where it is and cannot be read");
  return moved;
}

bool SavePackage::IsPlainPictureName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  if (!name.ends_with(".png") || name.size() == 4) return false;
  for (char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall below 0x20. The
    // cast keeps non-ASCII names allowed.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
  }
  // Refuses two dots in a row anywhere, so "a..png" is turned down too.
  return name.find("..") == std::string_view::npos;
}

// Saving, loading and deleting pictures all get their path here, so a refused name never reaches
// the file system.
std::optional<std::filesystem::path> SavePackage::PicturePath(std::string_view name) const {
  if (!IsPlainPictureName(name)) {
    Log::Warning("Refused picture name '" + std::string(name) +
                 "': not a plain .png file name");
    return std::nullopt;
  }
  return m_dataDir / std::filesystem::path(std::string(name));
}

bool SavePackage::SavePicture(std::string_view name, const Image& image) {
  std::optional<std::filesystem::path> path = PicturePath(name);
  if (!path) return false;
  std::optional<std::vector<uint8_t>> png = EncodePng(image);
  if (!png) return false;
  return WriteFileAtomic(*path, *png);
}

std::optional<Image> SavePackage::LoadPicture(std::string_view name) {
  std::optional<std::filesystem::path> path = PicturePath(name);
  if (!path) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(*path, kMaxPictureFile, false);
  if (!bytes) return std::nullopt;
  std::optional<Image> image = DecodePng(*bytes, kMaxPictureSide);
  if (!image) {
    std::filesystem::path aside = *path;
    // The suffix comes after ".png", so the renamed file is no longer a plain picture name and
    // Pictures() passes over it.
    aside += DamagedSuffix();
    std::error_code ec;
    std::filesystem::rename(*path, aside, ec);
    Log::Warning("Picture " + std::string(name) + " is damaged; " +
                 (ec ? "could not keep it aside: " + ec.message()
                     : "kept as " + aside.filename().string()));
  }
  return image;
}

std::vector<PictureFile> SavePackage::Pictures() const {
  std::vector<PictureFile> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_dataDir, ec)) {
    std::string name = entry.path().filename().string();
    if (!IsPlainPictureName(name) || !entry.is_regular_file(ec)) continue;
    std::filesystem::file_time_type modified = entry.last_write_time(ec);
    // A file whose time cannot be read, for instance because it vanished during the listing, is
    // left out.
    if (!ec) found.push_back({std::move(name), modified});
  }
  return found;
}

bool SavePackage::DeletePicture(std::string_view name) {
  std::optional<std::filesystem::path> path = PicturePath(name);
  if (!path) return false;
  std::error_code ec;
  // Removing a file that is not there sets no error, so a missing picture counts as deleted.
  std::filesystem::remove(*path, ec);
  if (ec) {
    Log::Warning("Could not delete picture " + std::string(name) + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
