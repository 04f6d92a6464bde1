// Only store and web pages leave the game; everything else a link could smuggle is refused.
#include <gtest/gtest.h>

#include "engine/platform/url_policy.h"

namespace {

// Feeds a table of links, paired with the verdicts expected of them, to engine::IsOpenableUrl and
// compares the answers. A row becomes the parameter of its own test, so a wrong verdict fails
// alone and the other rows still run. The rows describe an allow-list: https with a plain host,
// and three store schemes in narrow shapes, are opened, while the near misses around them are
// refused.
struct UrlCase {
  const char* url;
  bool allowed;
};

// Holds no state; it ties the TEST_P below to UrlCase, so that GetParam() hands a run its row.
class UrlPolicy : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicy, DecidesByScheme) { EXPECT_EQ(engine::IsOpenableUrl(GetParam().url), GetParam().allowed); }

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlPolicy,
    ::testing::Values(
        // Store and secure web pages open.
        UrlCase{"https://example.org/apps?id=7", true}, UrlCase{"https://example.org", true},
        UrlCase{"https://store.example:8443/app#top", true},
        UrlCase{"market://details?id=com.example.cars", true},
        UrlCase{"market://details?id=com.example.cars&hl=en", true},
        UrlCase{"itms-apps://itunes.example.com/app/id123?action=write-review", true},
        UrlCase{"amzn://apps/android?p=com.example.cars", true},
        UrlCase{"amzn://apps/android?asin=B0012&s=x", true},
        // User information in front of the host shows one host and opens another.
        UrlCase{"https://store.example@evil.example/", false}, UrlCase{"https://user:pw@example.org/", false},
        UrlCase{"itms-apps://apps.example@evil.example/app", false},
        // Store schemes only in their one shape.
        UrlCase{"market://search?q=cars", false}, UrlCase{"market://details?id=", false},
        UrlCase{"market://details?id=com..x", false}, UrlCase{"market://details?id=1com.x", false},
        UrlCase{"market://details?id=com.x&u=https://evil.example/", false},
        UrlCase{"market:details?id=com.x", false}, UrlCase{"market:", false},
        UrlCase{"itms-apps:app/id123", false}, UrlCase{"itms-apps:///app", false},
        UrlCase{"amzn://apps/android", false}, UrlCase{"amzn://apps/android?", false},
        UrlCase{"amzn://apps/other?p=x", false}, UrlCase{"amzn://apps/android?p=x#https://e.example", false},
        // Plain http, other schemes and tricks.
        UrlCase{"http://example.org/", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"intent://scan/#Intent;scheme=zxing;end", false}, UrlCase{"javascript:alert(1)", false},
        UrlCase{"content://contacts/people/1", false}, UrlCase{"data:text/html,<script>x</script>", false},
        UrlCase{"JavaScript:alert(1)", false}, UrlCase{"HTTPS://example.org/", false},
        UrlCase{"Market://details?id=x", false}, UrlCase{" https://example.org/", false},
        UrlCase{"\thttps://example.org/", false}, UrlCase{"https://exa\nmple.org/", false},
        UrlCase{"https://example.org/\x7f", false}, UrlCase{"https://ex\xc3\xa4mple.org/", false},
        UrlCase{"", false}, UrlCase{"example.org/page", false}, UrlCase{"/apps/page", false},
        UrlCase{"//example.org/page", false}, UrlCase{"https:", false}, UrlCase{"https:///x", false},
        UrlCase{"https://.example.org/", false}, UrlCase{"https://example.org:/", false},
        UrlCase{"https://example.org:99999x/", false}, UrlCase{"https:example.org", false}));

}  // namespace
