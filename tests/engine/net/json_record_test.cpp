/*
 * Checks a JSON reader driven by field tables, which tie key names to struct members so that Parse
 * can fill a default-built struct. Three outcomes are kept apart: a document that is broken, too
 * large or too deep gives no result, a value of the wrong type keeps the member's default and logs
 * a warning, and a missing or unknown key is passed over silently. Most tests capture the log,
 * since the warning is often the only sign of which path was taken.
 */
#include "engine/net/json_record.h"

#include <gtest/gtest.h>

#include "tests/engine/storage/log_capture.h"

namespace engine {
namespace {

// Shaped like the promotion list: plain fields, integer lists and a list of entries.
struct Item {
  int32_t AppID = 0;
  std::string Name;
  bool RandomAd = false;
  // The default is not zero, so a missing key can be told from a member that was cleared.
  float Scale = 1.0f;
};

struct Message {
  int32_t Type = 0;
  // A non-empty default shows whether the reader left the title alone or overwrote it with an
  // empty string.
  std::string Title = "untitled";
  std::vector<int32_t> GoogleList;
  std::vector<std::string> Tags;
  int64_t Stamp = 0;
  double Ratio = 0;
  std::vector<Item> Items;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for MessageFields and its callers.
const JsonFields<Item>& ItemFields() {
  static const JsonFields<Item> fields = JsonFields<Item>()
                                             .Field("AppID", &Item::AppID)
                                             .Field("Name", &Item::Name)
                                             .Field("RandomAd", &Item::RandomAd)
                                             .Field("Scale", &Item::Scale);
  return fields;
}

const JsonFields<Message>& MessageFields() {
  static const JsonFields<Message> fields = JsonFields<Message>()
                                                .Field("Type", &Message::Type)
                                                .Field("Title", &Message::Title)
                                                .Field("GoogleList", &Message::GoogleList)
                                                .Field("Tags", &Message::Tags)
                                                .Field("Stamp", &Message::Stamp)
                                                .Field("Ratio", &Message::Ratio)
                                                .List("Items", &Message::Items, ItemFields());
  return fields;
}

TEST(JsonRecord, MapsKeysByExactName) {
  testrec::LogCapture log;
  std::optional<Message> m = MessageFields().Parse(R"({
      "Type": 2, "Title": "Apps", "GoogleList": [3, 1, 2], "Tags": ["a", "b"],
      "Stamp": 9007199254740993, "Ratio": 0.5, "Unknown": {"deep": [1]},
      "Items": [{"AppID": 7, "Name": "Boat", "RandomAd": true, "Scale": 2.5},
                {"AppID": 8}]})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type, 2);
  EXPECT_EQ(m->Title, "Apps");
  EXPECT_EQ(m->GoogleList, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(m->Tags, (std::vector<std::string>{"a", "b"}));
  // This is 2^53 + 1, which a double cannot hold. A reader that passed integers through a double
  // would give ...992.
  EXPECT_EQ(m->Stamp, 9007199254740993ll);
  EXPECT_EQ(m->Ratio, 0.5);
  ASSERT_EQ(m->Items.size(), 2u);
  EXPECT_EQ(m->Items[0].AppID, 7);
  EXPECT_EQ(m->Items[0].Name, "Boat");
  EXPECT_TRUE(m->Items[0].RandomAd);
  EXPECT_EQ(m->Items[0].Scale, 2.5f);
  EXPECT_EQ(m->Items[1].AppID, 8);
  EXPECT_EQ(m->Items[1].Scale, 1.0f);  // missing: default kept
  EXPECT_FALSE(log.Reported()) << log.All();
}

// Keys that differ only in case count as unknown keys, so they neither set a member nor cause a
// warning.
TEST(JsonRecord, MissingAndDifferentlyCasedKeysLeaveDefaults) {
  testrec::LogCapture log;
  std::optional<Message> m = MessageFields().Parse(R"({"type": 5, "TITLE": "x"})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type, 0);
  EXPECT_EQ(m->Title, "untitled");
  EXPECT_TRUE(m->Items.empty());
  EXPECT_FALSE(log.Reported());
}

// Numbers must fit the member and are not cut down: 4294967296 is 2^32 and would wrap to 0, the
// same as the default, so only the warning gives it away. A list with one bad element stays empty
// and does not keep its good part, and a bad value inside an entry is reported under the inner
// key.
TEST(JsonRecord, WrongTypesLeaveDefaultsWithWarning) {
  struct Case {
    const char* json;
    const char* key;
  } cases[] = {
      {R"({"Type": "2"})", "Type"},
      {R"({"Type": 2.5})", "Type"},
      {R"({"Type": 4294967296})", "Type"},
      {R"({"Type": -2147483649})", "Type"},
      {R"({"Title": 3})", "Title"},
      {R"({"GoogleList": [1, "2"]})", "GoogleList"},
      {R"({"GoogleList": {}})", "GoogleList"},
      {R"({"Items": [{"AppID": 1}, 5]})", "Items"},
      {R"({"Items": [{"AppID": "x"}]})", "AppID"},
      {R"({"Ratio": null})", "Ratio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    testrec::LogCapture log;
    std::optional<Message> m = MessageFields().Parse(c.json);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type, 0);
    EXPECT_EQ(m->Title, "untitled");
    EXPECT_TRUE(m->GoogleList.empty());
    // The key is looked for in its quotes, so the warning must name the field exactly.
    EXPECT_TRUE(log.Reported(std::string("'") + c.key + "'")) << log.All();
  }
}

TEST(JsonRecord, RefusesBadDocuments) {
  struct Case {
    std::string json;
    JsonLimits limits;
    const char* why;
  } cases[] = {
      {"", {}, "not a valid"},
      {"{\"Type\": 1", {}, "not a valid"},
      {"[1, 2]", {}, "wrong type"},
      {"\"text\"", {}, "wrong type"},
      {std::string(40, '[') + std::string(40, ']'), {}, "nested deeper"},
      {"{\"a\":" + std::string(33, '[') + std::string(33, ']') + "}", {}, "nested deeper"},
      {"{\"Title\": \"" + std::string(2000, 'x') + "\"}", {1000, 32}, "over the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 40));
    testrec::LogCapture log;
    EXPECT_FALSE(MessageFields().Parse(c.json, c.limits));
    EXPECT_TRUE(log.Reported(c.why)) << log.All();
  }
}

TEST(JsonRecord, BracketsInsideStringsDoNotCountAsNesting) {
  testrec::LogCapture log;
  // The escaped quote in the middle matters: a depth counter that took it for the end of the
  // string would count the 100 braces after it.
  const std::string title = std::string(100, '[') + "\\\"" + std::string(100, '{');
  std::optional<Message> m = MessageFields().Parse("{\"Title\": \"" + title + "\"}");
  ASSERT_TRUE(m) << log.All();
  EXPECT_EQ(m->Title, std::string(100, '[') + "\"" + std::string(100, '{'));
}

TEST(JsonRecord, DepthAtTheLimitIsAccepted) {
  // One object around 31 arrays makes 32 levels, which still pass. The refused object above holds
  // 33 arrays and so reaches 34.
  std::optional<Message> m =
      MessageFields().Parse("{\"x\":" + std::string(31, '[') + std::string(31, ']') + "}");
  EXPECT_TRUE(m);
}

}  // namespace
}  // namespace engine
