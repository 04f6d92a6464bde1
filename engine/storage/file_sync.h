// Flushing to the storage device. The standard library can flush its own buffers but not
// the system's cache, so this small wrapper holds the platform calls.
#pragma once

#include <cstdio>
#include <filesystem>

namespace engine {

// Pushes a written file's data to the device (after fflush). False on an I/O error.
bool SyncFile(std::FILE* file);

// Makes a rename inside the folder durable. False where the folder cannot be flushed.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace engine
