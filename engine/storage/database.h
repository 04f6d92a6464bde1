// One SQLite database file of the data folder. Opening checks it; a file that SQLite finds
// damaged is renamed <name>.damaged-<time> (with its journal), a warning is logged and a
// fresh database is created in its place, so the game starts with empty data, not none.
// A file that cannot be opened for writing (a read-only folder, a disk too full for the
// write-ahead log's files) is opened for reading only, so what it holds can still be read.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Database final {
 public:
  // `schema` is run at every open (CREATE TABLE IF NOT EXISTS ...).
  Database(std::filesystem::path file, std::string schema);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool IsOpen() const { return m_db != nullptr; }
  // Open, but only for reading: every write fails.
  bool IsReadOnly() const { return m_readOnly; }
  // Not open because the file does not exist (and could not be created): it holds nothing.
  bool IsMissing() const { return m_db == nullptr && m_missing; }
  sqlite3* Handle() const { return m_db; }
  const std::filesystem::path& File() const { return m_file; }

  // Copies what the write-ahead log holds into the database file and empties the log, so
  // that the side files take no room that the next save may need. It costs a few disk
  // flushes: for rare, large saves (a car), not for every small write.
  void Checkpoint();

  // Call with the result code of a failed step: when it says the file is damaged, the file
  // is set aside and a fresh database opened. Returns whether that happened; false also
  // when the damaged file could not be set aside (a read-only folder).
  bool RecoverIfDamaged(int code);

  // The last file set aside by this object, empty if none.
  const std::filesystem::path& LastSetAside() const { return m_lastSetAside; }

 private:
  enum class OpenResult { Ok, Damaged, Failed };
  enum class Access { ReadWrite, ReadOnly, Immutable };
  OpenResult TryOpen(Access access);
  // Read-write, else read-only; false when neither opened.
  OpenResult OpenForWritingOrReading();
  void Close();
  bool SetAside(const std::string& why);
  void OpenOrRecover();

  std::filesystem::path m_file;
  std::string m_schema;
  sqlite3* m_db = nullptr;
  bool m_readOnly = false;
  bool m_missing = false;
  std::filesystem::path m_lastSetAside;
};

// A prepared statement; binds are 1-based like SQLite's.
class Statement final {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return m_stmt != nullptr; }
  int PrepareCode() const { return m_prepareCode; }
  void BindText(int index, std::string_view text);
  void BindBlob(int index, std::span<const uint8_t> bytes);
  void BindInt(int index, int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Ready to step again, with new binds.
  void Reset();

  int ColumnType(int column) const;
  int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;
  std::vector<uint8_t> ColumnBlob(int column) const;

 private:
  sqlite3_stmt* m_stmt = nullptr;
  int m_prepareCode = SQLITE_OK;
};

bool IsDamagedCode(int code);

}  // namespace engine
