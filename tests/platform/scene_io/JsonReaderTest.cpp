/*
 * Checks that typed JSON reads either return the value or throw a message with the file, the path
 * and the offending text. A table pairs JSON snippets with a read and an expected fault; Fault
 * runs each read under a fixed path and turns the exception into a string. SortMembers is tested
 * apart because it returns its complaint as text and does not throw, so that the members it did
 * recognise stay usable.
 */
#include "platform/scene_io/JsonReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonPlace.h"

namespace engine::scene_io {
namespace {

using testing::HasSubstr;

// Reads the member "v" of {"v": <value>} at the path "part.v" of the file "f.json".
std::string Fault(const std::string& value,
                  const std::function<void(JsonReader&, JsonValue)>& read) {
  // The value is pasted in as raw JSON, so a string case brings its own quotes. Parsing happens
  // outside the try block: a malformed snippet escapes as an exception and is not mistaken for a
  // refused read.
  const JsonDoc doc = JsonDoc::Parse(R"({"v": )" + value + "}", "f.json");
  JsonPlace at("f.json");
  JsonReader reader(at);
  try {
    // Each At adds one step to the path while its callback runs. "part" is a label only, with no
    // such member in the document; it shows that nested steps are joined as part.v.
    reader.At("part", [&] { reader.At("v", [&] { read(reader, doc.root().Find("v")); }); });
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Reached only when the read threw nothing, which is what a case with an empty fault expects.
  return "";
}

// Every typed read refuses what does not fit, naming the file, the path and the value.
TEST(JsonReader, TypedReadsRefuseWhatDoesNotFitAndSayWhere) {
  // Many cases sit on a limit. 2147483648 is one more than an int holds, while -2147483648 is the
  // lowest int and is read. 3.0 passes as a whole number because it has no fraction. 9.3e18 is
  // just above the largest 64-bit value, about 9.22e18.
  const struct {
    const char* value;
    std::function<void(JsonReader&, JsonValue)> read;
    const char* fault;  // "" when the value fits
  } cases[] = {
      {"3.0", [](JsonReader& r, JsonValue v) { EXPECT_EQ(r.Int(v), 3); }, ""},
      {"3.5", [](JsonReader& r, JsonValue v) { r.Int(v); }, "expected a whole number, got 3.5"},
      {"2147483648", [](JsonReader& r, JsonValue v) { r.Int(v); }, "out of range for an int"},
      {"-2147483648", [](JsonReader& r, JsonValue v) { EXPECT_EQ(r.Int(v), INT32_MIN); }, ""},
      {"9223372036854775807",
       [](JsonReader& r, JsonValue v) { EXPECT_EQ(r.Int64(v, 0), INT64_MAX); }, ""},
      {"9223372036854775808", [](JsonReader& r, JsonValue v) { r.Int64(v, 0); },
       "out of range for a whole number"},
      {"9.3e18", [](JsonReader& r, JsonValue v) { r.Int64(v, 0); },
       "out of range for a whole number"},
      {"-1", [](JsonReader& r, JsonValue v) { r.Int64(v, 0); },
       "-1 is out of range: it must be at least 0"},
      {"1e39", [](JsonReader& r, JsonValue v) { r.Float(v); }, "out of range for a float"},
      {"\"1\"", [](JsonReader& r, JsonValue v) { r.Float(v); }, "expected a number, got \"1\""},
      {"1.5", [](JsonReader& r, JsonValue v) { r.Number(v, 0, 1); },
       "1.5 is out of range: it must be between 0 and 1"},
      {"1", [](JsonReader& r, JsonValue v) { EXPECT_EQ(r.Number(v, 0, 1), 1); }, ""},
      {"1", [](JsonReader& r, JsonValue v) { r.Bool(v); }, "expected true or false, got 1"},
      {"[1, 2]", [](JsonReader& r, JsonValue v) { r.Vec<3>(v); }, "expected [x, y, z], got [1,2]"},
      {"[1, \"2\", 3]", [](JsonReader& r, JsonValue v) { r.Vec<3>(v); },
       "f.json: part.v[1]: expected a number"},
      {"\"#12\"", [](JsonReader& r, JsonValue v) { r.Colour(v.str()); }, "\"#12\""},
      {"\"#ff000080\"",
       [](JsonReader& r, JsonValue v) { EXPECT_FLOAT_EQ(r.Colour(v.str()).a, 128 / 255.0f); }, ""},
      {"\"on\"",
       [](JsonReader& r, JsonValue v) {
         // The refusal lists the words in the order given here.
         r.Choice(v, {std::pair{"yes", 1}, std::pair{"no", 0}});
       },
       "expected one of yes, no, got \"on\""},
      {"{\"a\": 1, \"b\": 2}", [](JsonReader& r, JsonValue v) { r.AllowKeys(v, {"a"}, "a thing"); },
       "f.json: part.v: unknown key \"b\" (a thing has a)"},
      {"{\"a\": 1, \"a\": 2}", [](JsonReader& r, JsonValue v) { r.AllowKeys(v, {"a"}, "a thing"); },
       "\"a\" is given twice"},
      {"[]", [](JsonReader& r, JsonValue v) { r.AllowKeys(v, {"a"}, "a thing"); },
       "f.json: part.v: expected an object (a thing), got []"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string fault = Fault(c.value, c.read);
    if (*c.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      // There is no colon after part.v because a fault in an element extends the path, as in
      // part.v[1].
      EXPECT_THAT(fault, testing::StartsWith("f.json: part.v"));
      EXPECT_THAT(fault, HasSubstr(c.fault));
    }
  }
}

// Members sorts what it knows even when it refuses a key, so a caller can name the object.
TEST(JsonReader, SortMembersKeepsTheKnownKeysOfARefusedObject) {
  // The object has two faults, a misspelt key and a repeated one; the unknown key is the one
  // reported.
  const JsonDoc doc = JsonDoc::Parse(R"({"nmae": "x", "tag": "T", "tag": "U"})", "f.json");
  JsonValue name, tag;
  const std::string why =
      JsonReader::SortMembers(doc.root(), {{"name", &name}, {"tag", &tag}}, "an object");
  EXPECT_EQ(why, "unknown key \"nmae\" (an object has name, tag)");
  EXPECT_FALSE(name.valid());
  // ASSERT ends the test here, so str() is not called on a value that was never found.
  ASSERT_TRUE(tag.valid());
  EXPECT_EQ(tag.str(), "T");  // the first of a repeated key
}

}  // namespace
}  // namespace engine::scene_io
