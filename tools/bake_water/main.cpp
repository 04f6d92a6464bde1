// toycar-bake-water IN OUT TEMPLATES: copies one scene or template file into the baked
// content, with the geometry of every water body in it built by the game's own code.
// TEMPLATES is the source folder of the templates ("content/resources") that copies of a
// water template are read from. A file without water is copied unchanged.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/engine_components.h"
#include "engine/content/loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/props/water_bake.h"
#include "game/register.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteIfChanged(const fs::path& file, const std::string& text) {
  std::error_code ec;
  if (auto old = ReadText(file); old && *old == text) {
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // up to date for the build
    return true;
  }
  fs::create_directories(file.parent_path(), ec);
  const fs::path temporary = file.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) return false;
  }
  fs::rename(temporary, file, ec);
  return !ec;
}

// Every number the game reads back as a float is written as the shortest text that reads
// back as the same float, so that a long river keeps its file small.
void ShortenFloats(nlohmann::json& j) {
  if (j.is_number_float()) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, static_cast<float>(j.get<double>())).ptr;
    j = std::stod(std::string(text, end));
  } else if (j.is_structured()) {
    for (auto& item : j) ShortenFloats(item);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: toycar-bake-water IN OUT TEMPLATES\n");
    return 2;
  }
  const fs::path in = argv[1], out = argv[2], templates = argv[3];
  auto text = ReadText(in);
  if (!text) {
    std::fprintf(stderr, "toycar-bake-water: cannot read %s\n", in.c_str());
    return 1;
  }
  std::string result = *text;
  if (text->find("Water") != std::string::npos) {
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_discarded()) {  // a broken file is copied as it is, for the content check to report
      engine::Log::SetEcho(false);
      engine::RegisterEngineComponents();
      game::RegisterComponents();
      engine::Content::RegisterTemplateKind();
      engine::Engine engine;
      auto source = [&](const std::string& name) -> std::optional<nlohmann::json> {
        auto t = ReadText(templates / (name + ".json"));
        if (!t) return std::nullopt;
        auto j = nlohmann::json::parse(*t, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
      };
      game::WaterBake bake = game::BakeWater(doc, source);
      for (auto& fault : bake.faults) std::fprintf(stderr, "toycar-bake-water: %s: %s\n", in.c_str(), fault.c_str());
      if (bake.bodies > 0) {
        ShortenFloats(bake.doc);
        result = bake.doc.dump() + "\n";
      }
    }
  }
  if (!WriteIfChanged(out, result)) {
    std::fprintf(stderr, "toycar-bake-water: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
