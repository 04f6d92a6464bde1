#include "engine/storage/file_sync.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

bool SyncFile(std::FILE* file) {
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  // POSIX: Android and iOS both have fsync; a plain fflush only reaches the kernel.
  return fsync(fileno(file)) == 0;
#endif
}

bool SyncFolder(const std::filesystem::path& folder) {
#if defined(_WIN32)
  (void)folder;  // NTFS makes the rename durable itself
  return true;
#else
  // POSIX: the directory entry written by rename() is only durable once the folder is flushed.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
#endif
}

}  // namespace engine
