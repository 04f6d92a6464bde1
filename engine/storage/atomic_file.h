// Whole-file writes that either replace the old file completely or leave it untouched,
// even when the process dies or the disk fills up half-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to the device, renames it
// over `path` and flushes the folder. On any failure the old file is left as it was, the
// temporary file is removed, a warning is logged and false is returned.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Reads a whole file. nullopt (with a warning) when it is missing, unreadable or longer
// than maxBytes; a missing file is only logged when logMissing is true.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  size_t maxBytes, bool logMissing = true);

// The temporary file that WriteFileAtomic uses for `path` (hidden, same folder).
std::filesystem::path AtomicTempPath(const std::filesystem::path& path);

// The steps of WriteFileAtomic, in order.
enum class AtomicStep { Open, Write, Flush, Close, Rename, SyncFolder };
inline constexpr int kAtomicStepCount = 6;

// Test hook: called before each step; returning true makes that step fail as if the disk
// were full or the device reported an error (a failing Write writes half of the data first).
// Pass nullptr to remove it. Not for game code.
using AtomicFaultHook = std::function<bool(AtomicStep step)>;
void SetAtomicFaultHook(AtomicFaultHook hook);

}  // namespace engine
