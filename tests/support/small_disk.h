// A small real file system for one test: a tmpfs mounted on a fresh folder of its own,
// unmounted and removed when the object goes, also when the test fails. Mounting needs
// root (CAP_SYS_ADMIN); where it is refused, Mounted() is false and Why() says why.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

class SmallDisk final {
 public:
  explicit SmallDisk(size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "toycar-disk-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
      m_why = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    m_path = name.data();
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      m_why = std::string("mount: ") + std::strerror(errno);
      return;
    }
    m_mounted = true;
  }
  ~SmallDisk() {
    // Lazily: a file a failed test still holds open never keeps the mount busy.
    if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
    if (!m_path.empty()) rmdir(m_path.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& Why() const { return m_why; }
  const std::filesystem::path& path() const { return m_path; }

  size_t FreeBytes() const {
    struct statvfs info {};
    if (statvfs(m_path.c_str(), &info) != 0) return 0;
    return static_cast<size_t>(info.f_bavail) * info.f_frsize;
  }

  // Fills the disk with a ballast file until at most `bytes` stay free (a whole number of
  // pages, as tmpfs counts). False when it cannot get there.
  bool LeaveFree(size_t bytes) {
    const std::filesystem::path ballast = m_path / ("ballast-" + std::to_string(m_ballasts++));
    std::FILE* file = std::fopen(ballast.c_str(), "wb");
    if (file == nullptr) return false;
    std::vector<char> page(4096, 0);
    bool ok = true;
    while (ok && FreeBytes() > bytes) {
      ok = std::fwrite(page.data(), 1, page.size(), file) == page.size() && std::fflush(file) == 0;
    }
    std::fclose(file);
    return FreeBytes() <= bytes && FreeBytes() + page.size() > bytes;
  }
  // Removes every ballast file.
  void FreeUp() {
    for (int i = 0; i < m_ballasts; ++i) std::filesystem::remove(m_path / ("ballast-" + std::to_string(i)));
  }

  // Remounts the disk read-only or writable again, as a locked-down data folder would be.
  bool SetReadOnly(bool readOnly) {
    return mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
                 nullptr) == 0;
  }

 private:
  std::filesystem::path m_path;
  bool m_mounted = false;
  std::string m_why;
  int m_ballasts = 0;
};

}  // namespace test
