#include "engine/storage/atomic_writer.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/storage/file_sync.h"

namespace engine {

namespace {

std::string ErrnoText() { return errno != 0 ? std::strerror(errno) : "I/O error"; }

// Hidden, beside the target, and one of its own for every writer of this run: two downloads
// of the same package at once must not write into each other's file. The numbers start
// again in every run, so a file that a crash left behind is written over, not piled up.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<uint64_t> next{0};
  std::string name = ".";  // built stepwise: GCC 12 misreports `"." + s + ".tmp"` at -O2
  name += path.filename().string();
  name += ".";
  name += std::to_string(++next);
  name += ".tmp";
  return path.parent_path() / name;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path)
    : m_path(std::move(path)), m_temp(TempPathFor(m_path)) {}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(const std::string& step) {
  m_error = "could not write " + m_path.string() + " (" + step + "): " + ErrnoText();
  Abandon();
  return false;
}

bool AtomicFileWriter::Open() {
  Abandon();
  m_error.clear();
  m_written = 0;
  errno = 0;
  m_file = std::fopen(m_temp.c_str(), "wb");
  if (m_file == nullptr) return Fail("open");
  return true;
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes) {
  if (m_file == nullptr) return false;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) return Fail("write");
  m_written += bytes.size();
  return true;
}

bool AtomicFileWriter::Commit() {
  if (m_file == nullptr) return false;
  errno = 0;
  if (std::fflush(m_file) != 0 || !SyncFile(m_file)) return Fail("flush");
  errno = 0;
  const int closed = std::fclose(m_file);
  m_file = nullptr;
  if (closed != 0) return Fail("close");
  std::error_code ec;
  std::filesystem::rename(m_temp, m_path, ec);
  if (ec) {
    m_error = "could not write " + m_path.string() + " (rename): " + ec.message();
    Abandon();
    return false;
  }
  // The file is in place; a folder that cannot be flushed only weakens the rename's durability.
  SyncFolder(m_path.parent_path().empty() ? std::filesystem::path(".") : m_path.parent_path());
  return true;
}

void AtomicFileWriter::Abandon() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
    std::error_code ec;
    std::filesystem::remove(m_temp, ec);
  } else if (!m_error.empty()) {
    std::error_code ec;
    std::filesystem::remove(m_temp, ec);
  }
}

}  // namespace engine
