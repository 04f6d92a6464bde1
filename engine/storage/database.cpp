#include "engine/storage/database.h"

#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/damaged_name.h"

namespace engine {
namespace {

// SQLite's companion files that belong to one database file.
const char* const kCompanions[] = {"-wal", "-journal"};

bool Exec(sqlite3* db, const char* sql, int& code) {
  code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK;
}

// Appends to the whole file name and keeps the extension, as SQLite does: prefs.db gives
// prefs.db-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return file.parent_path() / (file.filename().string() + suffix);
}

}  // namespace

bool IsDamagedCode(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Database::Database(std::filesystem::path file, std::string schema)
    : m_file(std::move(file)), m_schema(std::move(schema)) {
  OpenOrRecover();
}

Database::~Database() { Close(); }

void Database::Close() {
  // A Statement may still be alive here, as when a failed step leads to recovery. The v2 call then
  // defers the real close until that statement is finalized; plain sqlite3_close would refuse with
  // SQLITE_BUSY.
  if (m_db != nullptr) sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_readOnly = false;
}

void Database::OpenOrRecover() {
  OpenResult result = OpenForWritingOrReading();
  // Only one retry: if the fresh file also fails, the object stays closed rather than looping.
  if (result == OpenResult::Damaged && SetAside("SQLite reports it damaged")) result = OpenForWritingOrReading();
  if (result != OpenResult::Ok) {
    if (!m_missing) Log::Error("Could not open the database " + m_file.string());
    Close();
  }
}

Database::OpenResult Database::OpenForWritingOrReading() {
  OpenResult result = TryOpen(Access::ReadWrite);
  // Only Failed goes on to the reading modes. Damaged returns at once so that the caller can set
  // the file aside.
  if (result != OpenResult::Failed) return result;
  std::error_code ec;
  const bool exists = std::filesystem::exists(m_file, ec);
  if (!ec && !exists) {
    // Nothing was ever saved here, and nothing can be: an empty store that refuses writes.
    m_missing = true;
    Log::Warning("Database " + m_file.string() + " does not exist and cannot be created");
    return OpenResult::Failed;
  }
  result = TryOpen(Access::ReadOnly);
  if (result == OpenResult::Failed) {
    // Without the write-ahead log's index file SQLite cannot read a folder it may not write
    // to; the file alone is complete unless a log with commits lies beside it.
    const auto logSize = std::filesystem::file_size(WithSuffix(m_file, "-wal"), ec);
    if (ec || logSize == 0) result = TryOpen(Access::Immutable);
  }
  if (result == OpenResult::Ok)
    Log::Warning("Database " + m_file.string() + " could not be opened for writing; reading it only, saves will fail");
  return result;
}

Database::OpenResult Database::TryOpen(Access access) {
  Close();
  m_missing = false;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = m_file.string();
  if (access != Access::ReadWrite) flags = SQLITE_OPEN_READONLY;
  if (access == Access::Immutable) {
    flags |= SQLITE_OPEN_URI;
    std::string uri = "file:";
    for (char c : name) {
      if (c == '%' || c == '?' || c == '#') {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        uri += escaped;
      } else {
        uri += c;
      }
    }
    name = uri + "?immutable=1";
  }
  int code = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
  auto failed = [&](const char* step) {
    std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    bool damaged = IsDamagedCode(code);
    if (!damaged)
      Log::Warning("Database " + m_file.string() + " (" + step + "): " + message);
    Close();
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (code != SQLITE_OK) return failed("open");
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, 2000);
  // WAL with full sync: a commit is on the device before it returns, and a process killed
  // mid-write leaves the previous commit readable.
  if (access == Access::ReadWrite) {
    if (!Exec(m_db, "PRAGMA journal_mode=WAL", code)) return failed("journal");
    if (!Exec(m_db, "PRAGMA synchronous=FULL", code)) return failed("sync");
    // On a nearly full disk the log must not hold the room of saves: it is copied into the
    // database once it holds 8 pages, and cut back to 64 KiB when it starts over (by default
    // it grew to some 4 MiB between copies and kept that size).
    if (!Exec(m_db, "PRAGMA wal_autocheckpoint=8", code)) return failed("journal checkpoints");
    if (!Exec(m_db, "PRAGMA journal_size_limit=65536", code)) return failed("journal size");
  }

  Statement check(m_db, "PRAGMA quick_check");
  if (!check.Prepared()) {
    code = check.PrepareCode();
    return failed("check");
  }
  code = check.Step();
  if (code != SQLITE_ROW) return failed("check");
  if (check.ColumnText(0) != "ok") {
    Log::Warning("Database " + m_file.string() + " check: " + check.ColumnText(0));
    Close();
    return OpenResult::Damaged;
  }
  if (access == Access::ReadWrite && !Exec(m_db, m_schema.c_str(), code)) return failed("schema");
  m_readOnly = access != Access::ReadWrite || sqlite3_db_readonly(m_db, "main") == 1;
  return OpenResult::Ok;
}

bool Database::SetAside(const std::string& why) {
  Close();
  std::string suffix = DamagedSuffix();
  std::error_code ec;
  // A second damaged file within the same second finds the name taken and gets "-1" at its end,
  // the next one "-2".
  for (int n = 1; std::filesystem::exists(WithSuffix(m_file, suffix), ec); ++n)
    suffix = DamagedSuffix() + "-" + std::to_string(n);
  std::filesystem::path aside = WithSuffix(m_file, suffix);
  std::filesystem::rename(m_file, aside, ec);
  if (ec) {
    Log::Error("Could not set aside the damaged database " + m_file.string() + ": " +
               ec.message());
    return false;
  }
  // The companions follow the file under its new name, so SQLite still finds them if the kept copy
  // is opened. Left behind, an old log or journal could be applied to the fresh database. The
  // "-shm" file is only an index that SQLite rebuilds from the log, so it is deleted.
  for (const char* companion : kCompanions) {
    std::filesystem::path from = WithSuffix(m_file, companion);
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, WithSuffix(aside, companion), ec);
  }
  std::filesystem::remove(WithSuffix(m_file, "-shm"), ec);
  m_lastSetAside = aside;
  Log::Warning("Database " + m_file.string() + " is damaged (" + why + "); kept as " +
               aside.filename().string() + ", starting with an empty one");
  return true;
}

void Database::Checkpoint() {
  if (m_db == nullptr || m_readOnly) return;
  // Best effort: a checkpoint that cannot run now (the disk is full) leaves every commit in
  // the log, where it is as safe, and the next one tries again.
  sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// A database open for reading only is never replaced; the caller gets false and keeps its handle.
// After true the old handle is gone, so statements have to be prepared again from Handle().
bool Database::RecoverIfDamaged(int code) {
  if (!IsDamagedCode(code) || m_readOnly) return false;
  if (!SetAside(std::string("SQLite: ") + sqlite3_errstr(code))) {
    // Still in place: read it as far as it goes, but never start over on top of it.
    if (OpenForWritingOrReading() != OpenResult::Ok) Close();
    return false;
  }
  if (OpenForWritingOrReading() != OpenResult::Ok) {
    Log::Error("Could not open the database " + m_file.string());
    Close();
  }
  return true;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (db == nullptr) {
    m_prepareCode = SQLITE_MISUSE;
    return;
  }
  m_prepareCode = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt,
                                     nullptr);
  if (m_prepareCode != SQLITE_OK) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's buffer need not live
  // until Step.
  sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  // A zero-length blob still has to be a blob, not NULL.
  sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                      bytes.size(), SQLITE_TRANSIENT);
}

void Statement::BindInt(int index, int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

// A statement that failed to prepare reports that error here, so callers can handle both failures
// in one place.
int Statement::Step() { return m_stmt != nullptr ? sqlite3_step(m_stmt) : m_prepareCode; }

void Statement::Reset() {
  if (m_stmt != nullptr) sqlite3_reset(m_stmt);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(m_stmt, column); }

int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(m_stmt, column);
  // The size is asked for after the text, because fetching the text may convert the value and
  // change its length.
  int size = sqlite3_column_bytes(m_stmt, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::vector<uint8_t> Statement::ColumnBlob(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_stmt, column));
  int size = sqlite3_column_bytes(m_stmt, column);
  return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

}  // namespace engine
