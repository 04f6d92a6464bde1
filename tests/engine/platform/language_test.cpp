// The system language as the game uses it: which Chinese script, or something else.
#include <gtest/gtest.h>

#include "engine/platform/language.h"

using engine::SystemLanguage;

namespace {

TEST(Language, TagsMapOntoTheChineseScripts) {
  struct Case {
    const char* tag;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {"zh-TW", SystemLanguage::ChineseTraditional}, {"zh-HK", SystemLanguage::ChineseTraditional},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // the script wins over the region
      {"zh-CN", SystemLanguage::ChineseSimplified}, {"zh-SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified}, {"ZH_cn", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified}, {"zh", SystemLanguage::Chinese},
      {"en-US", SystemLanguage::Other}, {"ja", SystemLanguage::Other}, {"", SystemLanguage::Other},
      {"zhx-TW", SystemLanguage::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::LanguageFromTag(c.tag), c.expected) << c.tag;
}

}  // namespace
