/*
 * Turns the argument list into an Options value and holds the help text for it. ParseOptions walks
 * the arguments once, left to right; options with a value take the next argument through a small
 * helper, and numbers go through ToNumber, which accepts nothing but a complete number. A repeated
 * option overwrites its earlier value, while --set collects its values in order. The first bad
 * argument ends the parse with false and a reason, leaving what was read so far in the output, so
 * callers should use it on success alone.
 */
#include "engine/app/options.h"

#include <charconv>

namespace engine {

// Kept by hand beside ParseOptions: a new option has to be added in both places.
const char* UsageText() {
  return "usage: toycar [options]\n"
         "  --headless          run without a window or sound device, 1/60 s per frame\n"
         "  --frames N          stop after N frames\n"
         "  --draw-every-frame  headless: draw every frame, not only screenshots\n"
         "  --fps N             headless: frames of 1/N s, paced to N a second of wall time as vsync paces them\n"
         "  --frame-times FILE  write each frame's main-thread time in milliseconds to FILE, one a line\n"
         "  --script FILE       drive the game with an automation script\n"
         "  --scene NAME        start in this scene\n"
         "  --content DIR       content folder (default: content beside the program)\n"
         "  --data-dir DIR      folder for saved cars and preferences\n"
         "  --seed N            seed of the random numbers\n"
         "  --size WxH          screen size in pixels (default 1280x720)\n"
         "  --uncovered-color RRGGBB  draw what no sprite covers in this colour (for tests and artists)\n"
         "  --lang TAG          language instead of the system's (zh, zh-CN, zh-TW, en, ...)\n"
         "  --set FIELD=VALUE   override a root setting, e.g. --set _AssetType=Bundle\n"
         "  --offline           run as a device without a network connection\n"
         "  --validate          check every scene and template of the content and exit\n"
         "  --print-saves       print the saved cars of the data folder as JSON and exit\n"
         "  --export-garage FILE  write a backup of the saved cars (a zip) to FILE and exit\n"
         "  --import-garage FILE  add the cars of a backup FILE to the saved cars and exit\n"
         "  --help              show this text\n";
}

namespace {

// The whole text has to be consumed: "12" passes, while "12x", " 12", "+12" and an empty text
// fail, as does a number too large for T. On "12x" the output has already become 12 when false is
// returned.
template <typename T>
bool ToNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i past the value, so the loop does not read it as an option; call it once per option.
    // The value is not checked for leading dashes: after --script, "--headless" would be taken as
    // the file name.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--draw-every-frame") {
      out.drawEveryFrame = true;
    } else if (a == "--validate") {
      out.validate = true;
    } else if (a == "--offline") {
      out.offline = true;
    } else if (a == "--print-saves") {
      out.printSaves = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still gives an error
      // instead of the help.
      out.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // The default -1 means no limit and cannot be typed; 0 is accepted and stops the run before
      // its first frame.
      if (!ToNumber(v, out.frames) || out.frames < 0) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--fps") {
      if (!value(v)) return false;
      // The default 0 means unpaced and cannot be asked for by hand. The upper bound also keeps
      // the tick arithmetic of the frame pacing small.
      if (!ToNumber(v, out.fps) || out.fps < 1 || out.fps > 240) {
        error = "--fps needs a whole number of frames a second from 1 to 240, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--frame-times") {
      if (!value(out.frameTimesFile)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // Read into a local first, so the optional stays empty unless a valid seed was given; 0 is a
      // seed like others, and "-1" is refused because the type is unsigned.
      uint64_t seed = 0;
      if (!ToNumber(v, seed)) {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return false;
      }
      out.seed = seed;
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // "1280x720" splits at index 4 into 1280 and 720. "1280x720x2" fails, since its second part
      // "720x2" is not a complete number. Width and height are stored together after both have
      // passed.
      if (x == std::string::npos || !ToNumber(v.substr(0, x), w) || !ToNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT between 64 and 8192, not \"" + v + "\"";
        return false;
      }
      out.width = w;
      out.height = h;
    } else if (a == "--uncovered-color") {
      if (!value(v)) return false;
      uint32_t rgb = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), rgb, 16);
      // The length test refuses short forms such as "FFF", and base 16 parsing takes no "0x" or
      // "#" prefix. "ff8000" gives 0xFF8000: red 255, green 128, blue 0.
      if (v.size() != 6 || ec != std::errc() || end != v.data() + v.size()) {
        error = "--uncovered-color needs six hex digits RRGGBB, not \"" + v + "\"";
        return false;
      }
      out.uncoveredColor = rgb;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--export-garage") {
      if (!value(out.exportGarage)) return false;
    } else if (a == "--import-garage") {
      if (!value(out.importGarage)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--lang") {
      if (!value(out.language)) return false;
    } else if (a == "--set") {
      if (!value(v)) return false;
      size_t eq = v.find('=');
      // The first "=" separates the field, so a value may contain more of them or be empty, but
      // "=Bundle" has no field and is refused. The text is stored unsplit.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs FIELD=VALUE, not \"" + v + "\"";
        return false;
      }
      out.settings.push_back(v);
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace engine
