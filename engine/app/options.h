// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  bool drawEveryFrame = false;   // headless: draw (and wait for) every frame, as a window would
  bool validate = false;
  bool printSaves = false;       // print the saved car list as JSON and exit
  std::string exportGarage;      // write a backup of the saved cars to this file and exit
  std::string importGarage;      // add the cars of this backup file to the saved cars and exit
  bool help = false;
  bool offline = false;          // the platform reports no network connection
  int64_t frames = -1;           // stop after this many frames; -1 runs until quit
  int fps = 0;                   // headless: frames paced to this many a second of wall time; 0 as fast as can be
  std::string frameTimesFile;    // each frame's main-thread time in milliseconds, one a line
  std::optional<uint64_t> seed;
  std::string contentDir;        // empty: "content" beside the executable
  std::string dataDir;           // empty: the platform's per-user folder
  std::string scene;             // empty: the start scene
  std::string script;            // automation script (see docs/automation.md)
  std::string language;          // overrides the system language
  int width = 1280, height = 720;
  std::optional<uint32_t> uncoveredColor;  // 0xRRGGBB: what no sprite covers is drawn in it
  std::vector<std::string> settings;  // FIELD=VALUE overrides of the root settings
};

// Fills `out`; on a bad argument returns false with a one-line reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace engine
