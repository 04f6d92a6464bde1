#include "engine/storage/database.h"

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

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return file.parent_path() / (file.filename().string() + suffix);
}

}  // namespace

bool IsDamagedCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Database::Database(std::filesystem::path file, std::string schema)
    : m_file(std::move(file)), m_schema(std::move(schema)) {
  OpenOrRecover();
}

Database::~Database() { Close(); }

void Database::Close() {
  if (m_db != nullptr) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void Database::OpenOrRecover() {
  OpenResult result = TryOpen();
  if (result == OpenResult::Damaged) {
    SetAside("SQLite reports it damaged");
    result = TryOpen();
  }
  if (result != OpenResult::Ok) {
    Log::Error("Could not open the database " + m_file.string());
    Close();
  }
}

Database::OpenResult Database::TryOpen() {
  Close();
  int code = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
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
  if (!Exec(m_db, "PRAGMA journal_mode=WAL", code)) return failed("journal");
  if (!Exec(m_db, "PRAGMA synchronous=FULL", code)) return failed("sync");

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
  if (!Exec(m_db, m_schema.c_str(), code)) return failed("schema");
  return OpenResult::Ok;
}

void Database::SetAside(const std::string& why) {
  Close();
  std::string suffix = DamagedSuffix();
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(WithSuffix(m_file, suffix), ec); ++n)
    suffix = DamagedSuffix() + "-" + std::to_string(n);
  std::filesystem::path aside = WithSuffix(m_file, suffix);
  std::filesystem::rename(m_file, aside, ec);
  if (ec) {
    Log::Error("Could not set aside the damaged database " + m_file.string() + ": " +
               ec.message());
    return;
  }
  for (const char* companion : kCompanions) {
    std::filesystem::path from = WithSuffix(m_file, companion);
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, WithSuffix(aside, companion), ec);
  }
  std::filesystem::remove(WithSuffix(m_file, "-shm"), ec);
  m_lastSetAside = aside;
  Log::Warning("Database " + m_file.string() + " is damaged (" + why + "); kept as " +
               aside.filename().string() + ", starting with an empty one");
}

bool Database::RecoverIfDamaged(int code) {
  if (!IsDamagedCode(code)) return false;
  SetAside(std::string("SQLite: ") + sqlite3_errstr(code));
  if (TryOpen() != OpenResult::Ok) {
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
  sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  // A zero-length blob still has to be a blob, not NULL.
  sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                      bytes.size(), SQLITE_TRANSIENT);
}

void Statement::BindInt(int index, int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

int Statement::Step() { return m_stmt != nullptr ? sqlite3_step(m_stmt) : m_prepareCode; }

int Statement::ColumnType(int column) const { return sqlite3_column_type(m_stmt, column); }

int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(m_stmt, column);
  int size = sqlite3_column_bytes(m_stmt, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::vector<uint8_t> Statement::ColumnBlob(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_stmt, column));
  int size = sqlite3_column_bytes(m_stmt, column);
  return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

}  // namespace engine
