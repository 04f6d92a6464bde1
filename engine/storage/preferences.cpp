/*
 * Stores integers and texts by key in a single SQLite table. Reads go through Lookup, which
 * reports what kind of value it found, and the getters fall back to the caller's default unless
 * the kind fits. Writes go through Put. When a step fails, its code is passed to the database's
 * RecoverIfDamaged, which may swap in an empty file, so stored values can vanish between two
 * calls.
 */
#include "engine/storage/preferences.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/byte_io.h"
#include "engine/storage/database.h"

namespace engine {
namespace {

// value has no declared type, so SQLite keeps each value as it was bound: the text "42" stays text
// and is not turned into an integer. Lookup depends on this to tell the kinds apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

}  // namespace

Preferences::Preferences(std::filesystem::path dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  m_db = std::make_unique<Database>(dataDir / "prefs.db", kSchema);
}

Preferences::~Preferences() = default;

const std::filesystem::path& Preferences::DatabaseFile() const { return m_db->File(); }

// Either output may be null, as in HasKey, and is written only when the stored kind matches.
Preferences::Kind Preferences::Lookup(std::string_view key, int64_t* number, std::string* text) {
  Statement get(m_db->Handle(), "SELECT value FROM prefs WHERE key = ?1");
  if (!get.Prepared()) return Kind::Missing;
  get.BindText(1, key);
  int code = get.Step();
  if (code == SQLITE_DONE) return Kind::Missing;
  if (code != SQLITE_ROW) {
    // After a recovery the table is empty, so Missing is the right answer as well.
    if (!m_db->RecoverIfDamaged(code))
      Log::Warning("Could not read preference '" + std::string(key) + "': " + sqlite3_errstr(code));
    return Kind::Missing;
  }
  switch (get.ColumnType(0)) {
    case SQLITE_INTEGER:
      if (number != nullptr) *number = get.ColumnInt(0);
      return Kind::Int;
    case SQLITE_TEXT:
      if (text != nullptr) *text = get.ColumnText(0);
      return Kind::Text;
    default:
      return Kind::Other;
  }
}

int64_t Preferences::GetInt(std::string_view key, int64_t fallback) {
  int64_t value = fallback;
  Kind kind = Lookup(key, &value, nullptr);
  if (kind == Kind::Int) return value;
  if (kind != Kind::Missing)
    Log::Warning("Preference '" + std::string(key) + "' is not an integer; using the default");
  return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  std::string value;
  Kind kind = Lookup(key, nullptr, &value);
  if (kind == Kind::Text && IsValidUtf8(value)) return value;
  if (kind != Kind::Missing)
    Log::Warning("Preference '" + std::string(key) + "' is not a text; using the default");
  return std::string(fallback);
}

// A non-null number selects an integer; otherwise text is stored. The old row is replaced whole,
// so a key can change from one kind to the other.
bool Preferences::Put(std::string_view key, const int64_t* number, std::string_view text) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Prepared anew in each round, because a recovery replaces the connection. The second round
    // writes into the fresh database; a further failure is only logged.
    Statement put(m_db->Handle(), "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    int code = put.PrepareCode();
    if (put.Prepared()) {
      put.BindText(1, key);
      if (number != nullptr)
        put.BindInt(2, *number);
      else
        put.BindText(2, text);
      code = put.Step();
      if (code == SQLITE_DONE) return true;
    }
    if (attempt == 0 && m_db->RecoverIfDamaged(code)) continue;
    Log::Warning("Could not store preference '" + std::string(key) + "': " + sqlite3_errstr(code));
    return false;
  }
  return false;
}

bool Preferences::SetInt(std::string_view key, int64_t value) { return Put(key, &value, {}); }

bool Preferences::SetString(std::string_view key, std::string_view value) {
  // GetString rejects such text as well, so storing it would lose the value without the caller
  // knowing.
  if (!IsValidUtf8(value)) {
    Log::Warning("Preference '" + std::string(key) + "' refused: text is not UTF-8");
    return false;
  }
  return Put(key, nullptr, value);
}

bool Preferences::HasKey(std::string_view key) {
  // A value of another kind, such as a blob, counts as present although both getters would return
  // their defaults.
  return Lookup(key, nullptr, nullptr) != Kind::Missing;
}

bool Preferences::DeleteKey(std::string_view key) {
  Statement del(m_db->Handle(), "DELETE FROM prefs WHERE key = ?1");
  if (!del.Prepared()) return false;
  del.BindText(1, key);
  int code = del.Step();
  // Deleting a key that does not exist also ends in SQLITE_DONE, so it counts as success.
  if (code == SQLITE_DONE) return true;
  if (!m_db->RecoverIfDamaged(code))
    Log::Warning("Could not delete preference '" + std::string(key) + "': " + sqlite3_errstr(code));
  return false;
}

}  // namespace engine
