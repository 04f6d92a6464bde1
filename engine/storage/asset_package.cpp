/*
 * Opens zip archives held in memory as PhysicsFS mounts and reads their entries whole. OpenFile
 * loads the file and hands over to OpenBytes, which mounts the data under a number of its own;
 * Adopt then walks the tree and refuses the package if any path is unsafe. Each package and each
 * background read holds a shared reference to the mount, and the last one released unmounts it.
 * Paths from callers pass IsSafeEntryPath before they reach PhysicsFS.
 */
#include "engine/storage/asset_package.h"

#include <physfs.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/physfs_buffer_io.h"

namespace engine {

// One mounted archive. Shared with background reads so that closing the package while a
// read is running unmounts only after that read has finished.
struct PackageMount {
  std::string mountPoint;  // "/pkg<N>"
  std::string archive;     // what PHYSFS_unmount takes; empty while not mounted
  // May run on a reader's thread, so it does not log; with no file left open it cannot fail.
  ~PackageMount() {
    if (!archive.empty()) PHYSFS_unmount(archive.c_str());
  }
};

namespace {

std::atomic<unsigned> g_nextMount{0};

// The first result is kept for the whole run: after a failed start later calls return false
// without trying again or logging.
bool EnsurePhysfs() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = PHYSFS_init(nullptr) != 0;
    if (!ok)
      Log::Error(std::string("PhysicsFS: ") + PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
  });
  return ok;
}

std::string LastError() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// Walks the mounted tree; false when an entry name could escape the package.
bool CollectEntries(const std::string& root, const std::string& relative,
                    std::vector<std::string>& out, int depth) {
  // Bounds the recursion: the root is depth 0, so folders nested up to 64 levels are walked and a
  // deeper one refuses the package.
  if (depth > 64) return false;
  const std::string dir = relative.empty() ? root : root + "/" + relative;
  char** names = PHYSFS_enumerateFiles(dir.c_str());
  if (names == nullptr) return false;
  bool ok = true;
  for (char** n = names; *n != nullptr && ok; ++n) {
    const std::string path = relative.empty() ? std::string(*n) : relative + "/" + *n;
    if (!IsSafeEntryPath(path)) {
      ok = false;
      break;
    }
    PHYSFS_Stat stat{};
    if (PHYSFS_stat((root + "/" + path).c_str(), &stat) == 0) {
      ok = false;
    } else if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) {
      ok = CollectEntries(root, path, out, depth + 1);
    } else {
      out.push_back(path);
    }
  }
  // Failures inside the loop only clear ok, never return, so that the list is freed on every path.
  PHYSFS_freeList(names);
  return ok;
}

// Thread-safe: PhysicsFS locks its own state; errors go back as text, not to the log.
PackageRead::Outcome ReadEntry(const PackageMount& mount, const std::string& entry) {
  PackageRead::Outcome outcome;
  const std::string path = mount.mountPoint + "/" + entry;
  PHYSFS_File* file = PHYSFS_openRead(path.c_str());
  if (file == nullptr) {
    outcome.error = "no entry '" + entry + "': " + LastError();
    return outcome;
  }
  PHYSFS_sint64 length = PHYSFS_fileLength(file);
  // The length is only the archive's claim, so it is checked before the buffer is allocated;
  // PhysicsFS gives -1 when it cannot tell.
  if (length < 0 || length > AssetPackage::kMaxEntryBytes) {
    outcome.error = "entry '" + entry + "' has a bad length";
  } else {
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // A short read is a failure, so partial data is never handed out. An empty entry succeeds with
    // an empty vector, which differs from nullopt.
    if (PHYSFS_readBytes(file, bytes.data(), bytes.size()) == length)
      outcome.bytes = std::move(bytes);
    else
      outcome.error = "could not read '" + entry + "': " + LastError();
  }
  PHYSFS_close(file);
  return outcome;
}

}  // namespace

bool IsSafeEntryPath(std::string_view path) {
  if (path.empty() || path.size() > 1024 || path.front() == '/' || path.back() == '/')
    return false;
  for (char c : path) {
    // Where char is signed, UTF-8 bytes above 0x7f are negative and would count as control
    // characters without this cast.
    auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
  }
  size_t start = 0;
  // Checks each part between slashes. For "a/b" the parts are "a" (0 to 1) and "b" (2 to 3), then
  // start becomes 4 and the loop ends; "a//b" fails on its empty middle part.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Also true once the result has been taken, so a polling loop cannot wait forever on a spent read.
bool PackageRead::Done() const {
  return !m_future.valid() ||
         m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<std::vector<uint8_t>> PackageRead::Take() {
  if (!m_future.valid()) return std::nullopt;
  // get() leaves the future invalid, so a second Take returns nullopt without a warning. The error
  // is logged here, on the caller's thread, rather than by the worker.
  Outcome outcome = m_future.get();
  if (!outcome.bytes) Log::Warning("Package read failed: " + outcome.error);
  return std::move(outcome.bytes);
}

AssetPackage::AssetPackage(std::string name, std::shared_ptr<PackageMount> mount)
    : m_name(std::move(name)), m_mount(std::move(mount)) {}

AssetPackage::~AssetPackage() = default;

// Takes over the mount. On refusal the last reference goes with the parameter, and its destructor
// unmounts the archive.
std::unique_ptr<AssetPackage> AssetPackage::Adopt(std::string name,
                                                  std::shared_ptr<PackageMount> mount) {
  std::vector<std::string> entries;
  if (!CollectEntries(mount->mountPoint, "", entries, 0)) {
    Log::Error("Package " + name + " refused: it holds an unsafe or unreadable entry");
    return nullptr;  // unmounts
  }
  return std::unique_ptr<AssetPackage>(new AssetPackage(std::move(name), std::move(mount)));
}

std::unique_ptr<AssetPackage> AssetPackage::OpenBytes(std::string name,
                                                      std::vector<uint8_t> bytes) {
  if (!EnsurePhysfs()) return nullptr;
  // The first package gets 1, hence "/pkg1" and "memory1.zip". Numbers are not reused after a
  // close, so a mount kept alive by a background read cannot clash with a new one.
  const unsigned id = ++g_nextMount;
  auto mount = std::make_shared<PackageMount>();
  mount->mountPoint = "/pkg" + std::to_string(id);
  // The virtual archive name must be unique: PhysicsFS unmounts by it.
  mount->archive = "memory" + std::to_string(id) + ".zip";
  PHYSFS_Io* io = CreateBufferIo(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
  // On success PhysicsFS owns io and destroys it when the archive is unmounted.
  if (PHYSFS_mountIo(io, mount->archive.c_str(), mount->mountPoint.c_str(), 1) == 0) {
    Log::Error("Package " + name + " could not be opened: " + LastError());
    io->destroy(io);  // a failed mount leaves the stream to us
    // Keeps the PackageMount destructor from unmounting an archive that was never mounted.
    mount->archive.clear();
    return nullptr;
  }
  return Adopt(std::move(name), std::move(mount));
}

std::unique_ptr<AssetPackage> AssetPackage::OpenFile(std::string name,
                                                     const std::filesystem::path& file) {
  // Read whole: PhysicsFS would reopen the file for every entry, so a cache emptied while
  // the package is open (at the next scene change) would break later reads.
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, kMaxPackageBytes);
  if (!bytes) {
    Log::Error("Package " + name + " could not be opened from " + file.string());
    return nullptr;
  }
  return OpenBytes(std::move(name), std::move(*bytes));
}

// Drops only this object's reference; a background read still running holds its own and delays the
// unmount.
void AssetPackage::Close() { m_mount.reset(); }

// Walks the mount afresh on each call and sorts, since the result should not depend on the order
// PhysicsFS enumerates in. A closed package gives an empty list.
std::vector<std::string> AssetPackage::List() const {
  std::vector<std::string> entries;
  if (m_mount) CollectEntries(m_mount->mountPoint, "", entries, 0);
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool AssetPackage::Contains(std::string_view entry) const {
  if (!m_mount || !IsSafeEntryPath(entry)) return false;
  PHYSFS_Stat stat{};
  const std::string path = m_mount->mountPoint + "/" + std::string(entry);
  // Folders do not count as entries: for "art/a.png", asking for "art" gives false.
  return PHYSFS_stat(path.c_str(), &stat) != 0 && stat.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::optional<int64_t> AssetPackage::EntrySize(std::string_view entry) const {
  if (!m_mount || !IsSafeEntryPath(entry)) return std::nullopt;
  PHYSFS_Stat stat{};
  const std::string path = m_mount->mountPoint + "/" + std::string(entry);
  if (PHYSFS_stat(path.c_str(), &stat) == 0 || stat.filetype != PHYSFS_FILETYPE_REGULAR) return std::nullopt;
  // May exceed kMaxEntryBytes; such an entry has a size here, but Read refuses it.
  return static_cast<int64_t>(stat.filesize);
}

std::optional<std::vector<uint8_t>> AssetPackage::Read(std::string_view entry) const {
  if (!m_mount) {
    Log::Warning("Package " + m_name + " is closed; cannot read '" + std::string(entry) + "'");
    return std::nullopt;
  }
  if (!IsSafeEntryPath(entry)) {
    Log::Warning("Package " + m_name + ": refused entry path '" + std::string(entry) + "'");
    return std::nullopt;
  }
  PackageRead::Outcome outcome = ReadEntry(*m_mount, std::string(entry));
  if (!outcome.bytes) Log::Warning("Package " + m_name + ": " + outcome.error);
  return std::move(outcome.bytes);
}

std::unique_ptr<PackageRead> AssetPackage::ReadAsync(std::string_view entry) const {
  std::promise<PackageRead::Outcome> refused;
  // A refusal still returns a PackageRead, already done and carrying the error, so callers handle
  // it like any failed read.
  if (!m_mount || !IsSafeEntryPath(entry)) {
    refused.set_value({std::nullopt, "package " + m_name + (m_mount ? ": refused entry path '"
                                                                   : " is closed; cannot read '") +
                                         std::string(entry) + "'"});
    return std::make_unique<PackageRead>(refused.get_future());
  }
  // The task gets copies of all it needs, as the package may be closed or destroyed and the
  // caller's string_view may expire while it runs. Destroying an unfinished PackageRead waits for
  // the task, because futures from std::async block in their destructor.
  std::shared_ptr<PackageMount> mount = m_mount;
  std::string name = m_name;
  std::string path(entry);
  return std::make_unique<PackageRead>(std::async(std::launch::async, [mount, name, path] {
    PackageRead::Outcome outcome = ReadEntry(*mount, path);
    if (!outcome.bytes) outcome.error = "package " + name + ": " + outcome.error;
    return outcome;
  }));
}

}  // namespace engine
