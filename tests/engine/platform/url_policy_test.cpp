// Only store and web pages leave the game; everything else a link could smuggle is refused.
#include <gtest/gtest.h>

#include "engine/platform/url_policy.h"

namespace {

struct UrlCase {
  const char* url;
  bool allowed;
};

class UrlPolicy : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicy, DecidesByScheme) { EXPECT_EQ(engine::IsOpenableUrl(GetParam().url), GetParam().allowed); }

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlPolicy,
    ::testing::Values(UrlCase{"https://example.org/apps?id=7", true}, UrlCase{"http://example.org/", true},
                      UrlCase{"market://details?id=com.example.cars", true},
                      UrlCase{"itms-apps://itunes.example.com/app/id123", true},
                      UrlCase{"amzn://apps/android?p=com.example.cars", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"intent://scan/#Intent;scheme=zxing;end", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"content://contacts/people/1", false},
                      UrlCase{"data:text/html,<script>x</script>", false}, UrlCase{"JavaScript:alert(1)", false},
                      UrlCase{"HTTPS://example.org/", false}, UrlCase{"Market://details?id=x", false},
                      UrlCase{" https://example.org/", false}, UrlCase{"\thttps://example.org/", false},
                      UrlCase{"https://exa\nmple.org/", false}, UrlCase{"https://example.org/\x7f", false},
                      UrlCase{"", false}, UrlCase{"example.org/page", false}, UrlCase{"/apps/page", false},
                      UrlCase{"//example.org/page", false}, UrlCase{"https:", false}, UrlCase{"https:///x", false},
                      UrlCase{"market:", false}, UrlCase{"https:example.org", false}));

}  // namespace
