// toycar-package FOLDER OUTDIR NAME
// Packs every file under FOLDER (baked content) into OUTDIR/NAME + package suffix.
// Refuses symbolic links and paths the loader would refuse, so a package never
// holds an entry that points outside itself.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/package_cache.h"
#include "engine/storage/package_format.h"
#include "engine/storage/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// Returns 1 so that main can report an error and leave in a single return statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "toycar-package: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: toycar-package FOLDER OUTDIR NAME");
  const fs::path folder = argv[1];
  const fs::path outDir = argv[2];
  const std::string name = argv[3];
  // Checked before the name is joined to outDir, since a slash in it would change where the
  // package lands.
  if (!engine::PackageCache::IsPlainPackageName(name))
    return Fail("package name '" + name + "' must be letters, digits, '_', '-' or '.'");

  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(folder.string() + " is not a folder");
  std::vector<engine::ZipEntry> entries;
  // With ec passed in, a listing error ends the loop instead of throwing.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Must come first: is_directory and is_regular_file follow links and would judge the target.
    if (it->is_symlink(ec)) return Fail("symbolic link refused: " + it->path().string());
    // Folders get no entry of their own, so an empty one leaves no trace in the package.
    if (it->is_directory(ec)) continue;
    if (!it->is_regular_file(ec)) return Fail("not a plain file: " + it->path().string());
    // Relative with forward slashes: FOLDER/a/b.json becomes "a/b.json".
    const std::string entry = fs::relative(it->path(), folder, ec).generic_string();
    if (ec || !engine::IsSafeEntryPath(entry)) return Fail("unsafe entry path: " + entry);
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that would not open is caught here, while an empty one passes and is packed with zero
    // bytes.
    if (!in.good() && !in.eof()) return Fail("could not read " + it->path().string());
    entries.push_back({entry, std::move(data)});
  }
  // Without this, a listing cut short would be packed as if complete.
  if (ec) return Fail("could not list " + folder.string() + ": " + ec.message());
  // Directory iteration has no specified order; sorting by name makes the entry order depend on
  // the names alone.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });

  std::optional<std::vector<uint8_t>> zip = engine::WriteZip(entries);
  if (!zip) return Fail("content too large for one package");
  fs::create_directories(outDir, ec);
  const fs::path out = outDir / (name + std::string(engine::kPackageSuffix));
  if (!engine::WriteFileAtomic(out, *zip)) return Fail("could not write " + out.string());
  std::printf("%s: %zu files, %zu bytes\n", out.string().c_str(), entries.size(), zip->size());
  return 0;
}
