// The content check finds flip-book frames that name no picture and clips that cannot load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/engine_components.h"
#include "engine/app/validate_clips.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/image/png.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(ValidateClips, FramesNamingNoPictureAndBrokenClipsAreFaults) {
  engine::Engine engine;
  engine::RegisterEngineComponents();
  const fs::path root = fs::path(TOYCAR_BUILD_DIR) / "validate_clips_content";
  // Clears what an earlier run may have left, since a stray clip here would change the number of
  // faults.
  fs::remove_all(root);
  // 2 x 2 pixels of 4 channels make the 16 bytes.
  engine::Image dot{2, 2, std::vector<uint8_t>(16, 255)};
  auto png = engine::EncodePng(dot);
  ASSERT_TRUE(png);
  Write(root / "resources/Textures/dot.png", std::string(png->begin(), png->end()));
  // A clip that is sound with a null frame (the sprite hidden on purpose) and one misspelt frame.
  Write(root / "resources/Animations/good.anim",
        R"({"curves": [{"path": "", "property": "sprite", "keys": [[0, "Textures/dot"], [0.1, null]]}]})");
  Write(root / "resources/Animations/deco/blink.anim",
        R"({"curves": [{"path": "Lamp", "property": "sprite", "keys": [[0, "Textures/dot"], [0.1, "Textures/dott"]]}]})");
  Write(root / "resources/Animations/broken.anim", R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})");
  engine::Resources::SetRoot(root.string());

  std::vector<engine::ContentError> errors;
  engine::ValidateClipSprites(errors);
  // Done before the checks, because a failing ASSERT leaves the test at once and would keep this
  // root set for later tests.
  engine::Resources::Reset();

  // Two faults from three clips: good.anim must add none, so its null frame is accepted. The size
  // check also guards the indexing below, which expects broken.anim ahead of deco/blink.anim.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, "resources/Animations/broken.anim");
  EXPECT_NE(errors[0].message.find("wobble"), std::string::npos) << errors[0].message;
  EXPECT_EQ(errors[1].file, "resources/Animations/deco/blink.anim");
  EXPECT_EQ(errors[1].objectPath, "Lamp");
  EXPECT_NE(errors[1].message.find("\"Textures/dott\""), std::string::npos) << errors[1].message;
  fs::remove_all(root);
}

}  // namespace
