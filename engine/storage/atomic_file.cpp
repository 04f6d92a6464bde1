/*
 * Saves files by writing a temporary neighbour and renaming it over the target, and reads whole
 * files up to a size limit. WriteFileAtomic runs its steps in a fixed order and asks the fault
 * hook before each one, so tests can make any step fail. The hook is shared by the whole process
 * and has no lock, so set it only while no save is running.
 */
#include "engine/storage/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/file_sync.h"

namespace engine {
namespace {

AtomicFaultHook& FaultHook() {
  static AtomicFaultHook hook;
  return hook;
}

bool Faulted(AtomicStep step) { return FaultHook() && FaultHook()(step); }

const char* StepName(AtomicStep step) {
  switch (step) {
    case AtomicStep::Open: return "open";
    case AtomicStep::Write: return "write";
    case AtomicStep::Flush: return "flush";
    case AtomicStep::Close: return "close";
    case AtomicStep::Rename: return "rename";
    case AtomicStep::SyncFolder: return "folder flush";
  }
  return "?";
}

bool Fail(const std::filesystem::path& path, AtomicStep step, const std::string& why) {
  Log::Warning("Could not save " + path.string() + " (" + StepName(step) + "): " + why);
  return false;
}

// Callers zero errno before the step, or an older error could be reported; a step failed by the
// hook leaves it 0 and reads "I/O error".
std::string ErrnoText() { return errno != 0 ? std::strerror(errno) : "I/O error"; }

}  // namespace

void SetAtomicFaultHook(AtomicFaultHook hook) { FaultHook() = std::move(hook); }

// "saves/a.dat" gives "saves/.a.dat.tmp". The same folder keeps the rename within one file system.
// The name is fixed per target, so two simultaneous saves of one path would share it.
std::filesystem::path AtomicTempPath(const std::filesystem::path& path) {
  std::string name = ".";  // built stepwise: GCC 12 misreports `"." + s + ".tmp"` at -O2
  name += path.filename().string();
  name += ".tmp";
  return path.parent_path() / name;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const std::filesystem::path temp = AtomicTempPath(path);
  std::error_code ec;

  errno = 0;
  std::FILE* file = Faulted(AtomicStep::Open) ? nullptr : std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return Fail(path, AtomicStep::Open, ErrnoText());

  // Closes the file if still open, then removes it. The reason is passed in as text because this
  // cleanup can overwrite errno and ec.
  auto abandon = [&](AtomicStep step, const std::string& why) {
    if (file != nullptr) std::fclose(file);
    std::filesystem::remove(temp, ec);
    return Fail(path, step, why);
  };

  errno = 0;
  if (Faulted(AtomicStep::Write)) {
    std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
    return abandon(AtomicStep::Write, "No space left on device");
  }
  // An empty span may have a null pointer, so fwrite is skipped and an empty file is saved.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return abandon(AtomicStep::Write, ErrnoText());

  errno = 0;
  // fflush must come first: it moves the C library's buffer to the system, and SyncFile could not
  // cover bytes still held there.
  if (Faulted(AtomicStep::Flush) || std::fflush(file) != 0 || !SyncFile(file))
    return abandon(AtomicStep::Flush, ErrnoText());

  errno = 0;
  bool closeFault = Faulted(AtomicStep::Close);
  int closed = std::fclose(file);
  // Tells abandon not to close the handle again, even when fclose failed.
  file = nullptr;
  if (closeFault || closed != 0) return abandon(AtomicStep::Close, ErrnoText());

  if (Faulted(AtomicStep::Rename)) return abandon(AtomicStep::Rename, "I/O error");
  std::filesystem::rename(temp, path, ec);
  if (ec) return abandon(AtomicStep::Rename, ec.message());

  // The new file is in place; a failed folder flush only means the rename may not survive
  // a power cut, so it is reported but the old content is already gone.
  if (Faulted(AtomicStep::SyncFolder) || !SyncFolder(path.parent_path().empty()
                                                         ? std::filesystem::path(".")
                                                         : path.parent_path()))
    return Fail(path, AtomicStep::SyncFolder, "could not flush the folder");
  return true;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  size_t maxBytes, bool logMissing) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (errno != ENOENT || logMissing)
      Log::Warning("Could not read " + path.string() + ": " + ErrnoText());
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  uint8_t chunk[64 * 1024];
  bool ok = true;
  for (;;) {
    size_t got = std::fread(chunk, 1, sizeof chunk, file);
    // Tested before appending, so data never exceeds the limit. With maxBytes 100000, chunks of
    // 65536 and 34464 bytes are accepted; one byte more is refused.
    if (data.size() + got > maxBytes) {
      Log::Warning("Refused " + path.string() + ": longer than " + std::to_string(maxBytes) +
                   " bytes");
      ok = false;
      break;
    }
    data.insert(data.end(), chunk, chunk + got);
    // A short chunk means the end or an error, and ferror tells which. A file of exactly 65536
    // bytes needs a second read, which returns 0.
    if (got < sizeof chunk) {
      if (std::ferror(file)) {
        Log::Warning("Could not read " + path.string() + ": I/O error");
        ok = false;
      }
      break;
    }
  }
  std::fclose(file);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace engine
