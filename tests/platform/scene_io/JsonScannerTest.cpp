#include "platform/scene_io/JsonScanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonDocBuilder.h"

namespace engine::scene_io {
namespace {

// The document nlohmann's parse events build, or false when nlohmann refuses the text.
bool ParseWithNlohmann(const std::string& text, JsonDoc& doc) {
  JsonDocBuilder builder(doc);
  return nlohmann::json::sax_parse(text, &builder);
}

// The two documents hold the same nodes: kinds, values (bit for bit), keys, texts, sizes and
// subtree ends.
void ExpectSameDoc(const JsonDoc& a, const JsonDoc& b, const std::string& label) {
  ASSERT_EQ(a.node(0).end, b.node(0).end) << label;
  for (std::uint32_t i = 0; i < a.node(0).end; ++i) {
    const JsonDoc::Node& x = a.node(i);
    const JsonDoc::Node& y = b.node(i);
    SCOPED_TRACE(label + ", node " + std::to_string(i));
    ASSERT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.end, y.end);
    EXPECT_EQ(x.size, y.size);
    EXPECT_EQ(a.chars(x.key, x.keyLength), b.chars(y.key, y.keyLength));
    switch (x.kind) {
      case JsonDoc::Kind::Bool:
        EXPECT_EQ(x.boolean, y.boolean);
        break;
      case JsonDoc::Kind::Integer:
      case JsonDoc::Kind::Unsigned:
      case JsonDoc::Kind::Float:
        EXPECT_EQ(x.unsignedInteger, y.unsignedInteger);  // the bits, whatever the kind
        break;
      case JsonDoc::Kind::String:
        EXPECT_EQ(a.chars(x.text, x.textLength), b.chars(y.text, y.textLength));
        break;
      default:
        break;
    }
  }
}

// What the scanner reads, it reads as nlohmann does; what it leaves, nlohmann refuses or reads
// in a way the scanner does not copy (then JsonDoc::Parse hands it to nlohmann).
TEST(JsonScanner, ReadsWhatItAcceptsAsNlohmannDoes) {
  const struct {
    const char* text;
    bool scanned;  // the scanner reads it itself
  } cases[] = {
      {R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})", true},
      {"  [ ]  ", true},
      {"{}", true},
      {"[[], {}, [[]], {\"x\": {}}]", true},
      {"0", true},
      {"-0", true},
      {"\t\r\n 12 \n", true},
      {"[0, -1, 18446744073709551615, -9223372036854775808, 9223372036854775807]", true},
      {"[1.5, -0.0, 1e3, 1E-3, 2.5e+2, 0.1, 3.4028234663852886e38, 1e-320, 4.9e-324]", true},
      {"[123456789012345678901234567890.5, 0.30000000000000004]", true},
      {R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude00", "\u0000"])",
       true},
      {"[\"caf\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xed\x9f\xbf\", \"\x7f\"]",
       true},
      {R"({"k": 1, "k": 2})", true},  // keys given twice are the scene parser's to refuse
      {R"({"a\nb": "x", "": ""})", true},
      // Left to nlohmann: numbers it reads as doubles, out of range, and every error.
      {"18446744073709551616", false},
      {"-9223372036854775809", false},
      {"1e400", false},
      {"\xef\xbb\xbf{}", false},
      {"", false},
      {"   ", false},
      {"[1,]", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{\"a\": 1,}", false},
      {"{1: 2}", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[-]", false},
      {"[1e]", false},
      {"[+1]", false},
      {"[tru]", false},
      {"[truex]", false},
      {"[nul]", false},
      {"[1] [2]", false},
      {"[1", false},
      {"{\"a\": 1", false},
      {"\"abc", false},
      {"\"tab\there\"", false},
      {"\"a\\x\"", false},
      {"\"\\u12g4\"", false},
      {"\"\\u12\"", false},
      {"\"\\ud83d\"", false},
      {"\"\\ud83d\\u0041\"", false},
      {"\"\\ude00\"", false},
      {"\"\xc0\xaf\"", false},
      {"\"\xe0\x80\xaf\"", false},
      {"\"\xed\xa0\x80\"", false},
      {"\"\xf4\x90\x80\x80\"", false},
      {"\"\xf5\x80\x80\x80\"", false},
      {"\"\x80\"", false},
      {"\"\xc3\"", false},
      {"\"\xe2\x82\"", false},
      {"[1]/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JsonDoc scanned, parsed;
    const bool scanOk = JsonScanner::Scan(c.text, scanned);
    EXPECT_EQ(scanOk, c.scanned);
    const bool nlohmannOk = ParseWithNlohmann(c.text, parsed);
    if (scanOk) {
      ASSERT_TRUE(nlohmannOk);
      ExpectSameDoc(scanned, parsed, c.text);
    }
  }
  // A NUL byte inside the text is no JSON either.
  JsonDoc doc;
  EXPECT_FALSE(JsonScanner::Scan(std::string_view("[1]\0", 4), doc));
  EXPECT_FALSE(JsonScanner::Scan(std::string_view("[\"a\0\"]", 6), doc));
}

// Texts the scanner leaves still parse (through nlohmann) and their errors keep nlohmann's place.
TEST(JsonScanner, JsonDocParseFallsBackToNlohmann) {
  const JsonDoc big = JsonDoc::Parse("[18446744073709551616, 1]", "f.json");
  EXPECT_EQ(big.node(1).kind, JsonDoc::Kind::Float);
  EXPECT_EQ(big.node(1).number, 18446744073709551616.0);
  EXPECT_EQ(big.node(2).kind, JsonDoc::Kind::Unsigned);
  const JsonDoc bom = JsonDoc::Parse("\xef\xbb\xbf{\"a\": 2}", "f.json");
  EXPECT_EQ(bom.node(1).unsignedInteger, 2u);
  try {
    JsonDoc::Parse("{\"a\": 1,\n \"b\" 2}", "f.json");
    FAIL() << "no error";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("f.json: parse error at line 2, column 6: ", 0), 0u)
        << e.what();
  }
}

// Every JSON file of the game's content and of the fuzz seeds is read by the scanner itself,
// exactly as nlohmann reads it.
TEST(JsonScanner, ReadsTheGamesFilesAsNlohmannDoes) {
  bool sawGameplayScene = false;
  for (const char* dir : {"/content", "/tests/fuzz/corpus"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(BUSGAME_SOURCE_DIR) + dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      JsonDoc scanned, parsed;
      const bool nlohmannOk = ParseWithNlohmann(text.str(), parsed);
      const bool scanOk = JsonScanner::Scan(text.str(), scanned);
      EXPECT_EQ(scanOk, nlohmannOk) << entry.path();
      if (scanOk && nlohmannOk) ExpectSameDoc(scanned, parsed, entry.path().string());
      sawGameplayScene |= entry.path().filename() == "Bus_GameScene.json";
    }
  }
  EXPECT_TRUE(sawGameplayScene);
}

}  // namespace
}  // namespace engine::scene_io
