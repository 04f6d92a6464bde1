/*
 * Collects the files below a folder that carry a given extension, using error codes in place of
 * exceptions for file system faults. An entry that cannot be examined is noted and passed over,
 * while a failed step of the iterator ends the walk. The files are sorted, so the result does not
 * depend on the order of listing.
 */
#include "engine/content/file_walk.h"

#include <algorithm>
#include <system_error>

namespace engine::Content {

namespace fs = std::filesystem;

FileWalk WalkFiles(const fs::path& folder, std::string_view extension) {
  FileWalk walk;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return walk;
  auto relative = [&folder](const fs::path& p) {
    fs::path rel = p.lexically_relative(folder);
    return (rel.empty() ? p : rel).generic_string();
  };
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != extension) continue;
    // Kept apart from ec, which the loop tests: a fault in one entry must not end the walk.
    std::error_code entryError;
    const bool plain = it->is_regular_file(entryError);
    if (entryError) walk.unreadable.push_back({relative(path), entryError.message()});
    else if (plain) walk.files.push_back(relative(path));
  }
  // A failed step leaves the iterator at its end: what was listed so far is kept.
  if (ec) walk.unreadable.push_back({".", "not every folder in it can be listed: " + ec.message()});
  std::sort(walk.files.begin(), walk.files.end());
  return walk;
}

}  // namespace engine::Content
