// Lists the files of a content folder without ever throwing. Content may hold anything a
// file system can: a symbolic link that loops, a folder nobody may read, a name that
// vanishes while it is listed. Such an entry is named with the reason, and the walk goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Content {

struct FileWalk {
  std::vector<std::string> files;       // plain files, relative to the folder ('/'-separated), sorted
  struct Unreadable {
    std::string path;  // relative to the folder
    std::string reason;
  };
  std::vector<Unreadable> unreadable;  // entries that cannot be examined
};

// Every plain file under `folder` (all levels) whose name ends in `extension` (".json");
// a folder that does not exist gives nothing.
FileWalk WalkFiles(const std::filesystem::path& folder, std::string_view extension);

}  // namespace engine::Content
