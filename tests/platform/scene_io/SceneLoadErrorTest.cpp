// Every fault in a scene file stops the load with one message that names the file, the object
// path, the field and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "support/TempContentDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::TempContentDir;

// A scene "S" whose objects are the given JSON, and one more root "B" with a probe and a child,
// for references to land on.
std::string Scene(const std::string& objects) {
  return R"({"scene": "S", "objects": [)" + objects +
         R"(, {"name": "B", "components": [{"type": "LoaderBase"}], "children": [{"name": "C"}]}]})";
}

std::string Probe(const std::string& fields) {
  return R"({"name": "A", "components": [{"type": "LoaderProbe", "fields": {)" + fields + "}}]}";
}

struct BrokenCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, text
  std::string scene = "S";                                 // the scene asked for
  std::string file;    // the file the message starts with (relative to the content dir)
  std::string object;  // "" when the fault is not inside an object
  std::string field;   // "" when no field is at fault
  std::string reason;
};

const std::vector<BrokenCase>& Cases() {
  static const std::vector<BrokenCase> cases = {
      {"syntax error, with line and column",
       {{"scenes/S.json", "{\"scene\": \"S\",\n \"objects\": [ {\"name\": \"A\",} ]}"}},
       "S",
       "scenes/S.json",
       "",
       "",
       "parse error at line 2, column 28"},
      {"no such scene file", {}, "Nope", "scenes/Nope.json", "", "", "there is no such scene file"},
      {"scene name that is a path", {}, "../S", "", "", "", "\"../S\" is not a scene name"},
      {"scene name in the file differs",
       {{"scenes/S.json", R"({"scene": "T", "objects": []})"}},
       "S",
       "scenes/S.json",
       "",
       "scene",
       "\"T\" does not match the file name \"S\""},
      {"unknown key at the top",
       {{"scenes/S.json", R"({"scene": "S", "object": []})"}},
       "S",
       "scenes/S.json",
       "",
       "",
       "unknown key \"object\""},
      {"object without a name",
       {{"scenes/S.json", R"({"scene": "S", "objects": [{"tag": "Player"}]})"}},
       "S",
       "scenes/S.json",
       "",
       "objects[0].name",
       "missing"},
      {"child without a name",
       {{"scenes/S.json", Scene(R"({"name": "P", "children": [{"name": "Q"}, {"tag": "x"}]})")}},
       "S",
       "scenes/S.json",
       "/P",
       "children[1].name",
       "missing"},
      {"misspelt object key",
       {{"scenes/S.json", Scene(R"({"name": "A", "compnents": []})")}},
       "S",
       "scenes/S.json",
       "/A",
       "",
       "unknown key \"compnents\""},
      {"key given twice",
       {{"scenes/S.json", Scene(R"({"name": "A", "tag": "x", "tag": "y"})")}},
       "S",
       "scenes/S.json",
       "/A",
       "",
       "\"tag\" is given twice"},
      {"field given twice",
       {{"scenes/S.json", Scene(Probe(R"("count": 1, "count": 2)"))}},
       "S",
       "scenes/S.json",
       "/A",
       "count",
       "\"count\" is given twice"},
      {"transform vector too short",
       {{"scenes/S.json", Scene(R"({"name": "A", "transform": {"position": [1, 2]}})")}},
       "S",
       "scenes/S.json",
       "/A",
       "transform.position",
       "expected [x, y, z], got [1,2]"},
      {"unknown component type",
       {{"scenes/S.json",
         Scene(
             R"({"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Buton"}]}]})")}},
       "S",
       "scenes/S.json",
       "/Canvas/Panel",
       "components[0].type",
       "unknown component type \"Buton\""},
      {"unknown field",
       {{"scenes/S.json", Scene(Probe(R"("sped": 1)"))}},
       "S",
       "scenes/S.json",
       "/A",
       "sped",
       "unknown field \"sped\" on LoaderProbe"},
      {"string for a float",
       {{"scenes/S.json", Scene(Probe(R"("speed": "fast")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "speed",
       "expected a number, got \"fast\""},
      {"fraction for an int",
       {{"scenes/S.json", Scene(Probe(R"("count": 1.5)"))}},
       "S",
       "scenes/S.json",
       "/A",
       "count",
       "expected a whole number, got 1.5"},
      {"int out of range",
       {{"scenes/S.json", Scene(Probe(R"("count": 3000000000)"))}},
       "S",
       "scenes/S.json",
       "/A",
       "count",
       "out of range for an int"},
      {"bad array element",
       {{"scenes/S.json", Scene(Probe(R"("numbers": [1, 2, "3"])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "numbers[2]",
       "expected a whole number, got \"3\""},
      {"bad colour",
       {{"scenes/S.json", Scene(Probe(R"("colour": "#12345")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "colour",
       "got \"#12345\""},
      {"bad colour in an array",
       {{"scenes/S.json", Scene(Probe(R"("colours": ["#ffffff", "red"])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "colours[1]",
       "got \"red\""},
      {"enabled flag on a plain component",
       {{"scenes/S.json",
         Scene(R"({"name": "A", "components": [{"type": "LoaderPlain", "enabled": false}]})")}},
       "S",
       "scenes/S.json",
       "/A",
       "enabled",
       "LoaderPlain is not a behaviour"},
      {"unknown operation (the component at fault is the one holding the binding)",
       {{"scenes/S.json",
         Scene(
             R"({"name": "Canvas", "children": [{"name": "PausePanel", "components": [{"type": "LoaderProbe",
                   "fields": {"onClick": [{"target": "/B:LoaderProbe", "op": "Ping"},
                                          {"target": "/A:LoaderProbe", "op": "Pause2"}]}}]}]}, )" +
             Probe(""))}},
       "S",
       "scenes/S.json",
       "/Canvas/PausePanel",
       "onClick[1].op",
       "unknown operation \"Pause2\" on LoaderProbe (it has Ping, SetCount"},
      {"argument of the wrong type",
       {{"scenes/S.json",
         Scene(
             Probe(R"("onClick": [{"target": "/A:LoaderProbe", "op": "SetCount", "arg": "x"}])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "onClick[0].arg",
       "SetCount takes a whole number, got \"x\""},
      {"argument for an operation without one",
       {{"scenes/S.json",
         Scene(Probe(R"("onClick": [{"target": "/A:LoaderProbe", "op": "Ping", "arg": 1}])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "onClick[0].arg",
       "Ping takes no argument"},
      {"binding target without a component type",
       {{"scenes/S.json", Scene(Probe(R"("onClick": [{"target": "/A", "op": "Ping"}])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "onClick[0].target",
       "a binding target names a component"},
      {"binding target object lacks the component",
       {{"scenes/S.json",
         Scene(Probe(R"("onValue": [{"target": "/B:LoaderProbe", "op": "Ping"}])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "onValue[0].target",
       "\"/B:LoaderProbe\": object /B has no LoaderProbe component"},
      {"reference to nothing",
       {{"scenes/S.json", Scene(Probe(R"("target": "/B/Missing")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "target",
       "\"/B/Missing\" names no object: /B has no child \"Missing\""},
      {"reference to a missing root",
       {{"scenes/S.json", Scene(Probe(R"("objects": [null, "/X"])"))}},
       "S",
       "scenes/S.json",
       "/A",
       "objects[1]",
       "there is no root object \"X\""},
      {"reference to a component the object does not have",
       {{"scenes/S.json", Scene(Probe(R"("peer": "/B")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "peer",
       "object /B has no component that fits this field (LoaderProbe)"},
      {"component of the wrong type",
       {{"scenes/S.json", Scene(Probe(R"("base": "/A:LoaderProbe")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "base",
       "a LoaderProbe does not fit this field, which takes LoaderBase"},
      {"component type on an object field",
       {{"scenes/S.json", Scene(Probe(R"("target": "/B:LoaderBase")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "target",
       "drop \":LoaderBase\""},
      {"reference that is not a path",
       {{"scenes/S.json", Scene(Probe(R"("target": "B")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "target",
       "a reference is a path from the scene root"},
      {"ambiguous path",
       {{"scenes/S.json", Scene(Probe(R"("target": "/B")") + R"(, {"name": "B"})")}},
       "S",
       "scenes/S.json",
       "/A",
       "target",
       "more than one root object is named \"B\""},
      {"relative path outside a prefab",
       {{"scenes/S.json", Scene(Probe(R"("target": "./C")"))}},
       "S",
       "scenes/S.json",
       "/A",
       "target",
       "work inside prefab files only"},
      {"missing prefab",
       {{"scenes/S.json", Scene(R"({"prefab": "prefabs/none.json", "name": "P1"})")}},
       "S",
       "scenes/S.json",
       "",
       "objects[0].prefab",
       "prefabs/none.json: there is no such file"},
      {"prefab path leaving the content folder",
       {{"scenes/S.json", Scene(R"({"prefab": "../outside.json"})")}},
       "S",
       "scenes/S.json",
       "",
       "objects[0].prefab",
       "stays inside it"},
      {"prefab cycle",
       {{"scenes/S.json", Scene(R"({"prefab": "prefabs/a.json", "name": "P1"})")},
        {"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})"},
        {"prefabs/b.json",
         R"({"object": {"name": "B", "children": [{"prefab": "prefabs/./a.json"}]}})"}},
       "S",
       "prefabs/b.json",
       "/P1/B",
       "children[0].prefab",
       "prefab cycle: "},
      {"fault inside a prefab names the prefab file and the instance's path",
       {{"scenes/S.json", Scene(R"({"prefab": "prefabs/bad.json", "name": "P1"})")},
        {"prefabs/bad.json",
         R"({"name": "Bus", "children": [{"name": "Seat", "components": [{"type": "LoaderProbe", "fields": {"count": true}}]}]})"}},
       "S",
       "prefabs/bad.json",
       "/P1/Seat",
       "count",
       "expected a whole number, got true"},
      {"syntax error in a prefab",
       {{"scenes/S.json", Scene(R"({"prefab": "prefabs/bad.json"})")}, {"prefabs/bad.json", "{"}},
       "S",
       "prefabs/bad.json",
       "",
       "",
       "parse error at line 1"},
      {"override of an unknown field",
       {{"scenes/S.json",
         Scene(
             R"({"prefab": "prefabs/p.json", "name": "P1", "overrides": {"Seat:LoaderProbe.cnt": 2}})")},
        {"prefabs/p.json",
         R"({"name": "Bus", "children": [{"name": "Seat", "components": [{"type": "LoaderProbe"}]}]})"}},
       "S",
       "scenes/S.json",
       "/P1",
       "overrides[\"Seat:LoaderProbe.cnt\"]",
       "unknown field \"cnt\" on LoaderProbe"},
      {"override given twice",
       {{"scenes/S.json",
         Scene(
             R"({"prefab": "prefabs/p.json", "overrides": {"LoaderBase.id": 1, "LoaderBase.id": 2}})")},
        {"prefabs/p.json", R"({"name": "Bus", "components": [{"type": "LoaderBase"}]})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "overrides[\"LoaderBase.id\"]",
       "this key is given twice"},
      {"override of a missing child",
       {{"scenes/S.json",
         Scene(
             R"({"prefab": "prefabs/p.json", "name": "P1", "overrides": {"Sear:LoaderProbe.count": 2}})")},
        {"prefabs/p.json", R"({"name": "Bus", "children": [{"name": "Seat"}]})"}},
       "S",
       "scenes/S.json",
       "/P1",
       "overrides[\"Sear:LoaderProbe.count\"]",
       "no object \"Sear\" in the prefab: /P1 has no child \"Sear\""},
      {"override of a component the object lacks",
       {{"scenes/S.json",
         Scene(R"({"prefab": "prefabs/p.json", "overrides": {"LoaderProbe.count": 2}})")},
        {"prefabs/p.json", R"({"name": "Bus"})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "overrides[\"LoaderProbe.count\"]",
       "object /Bus has no LoaderProbe component"},
      {"override value of the wrong type",
       {{"scenes/S.json",
         Scene(
             R"({"prefab": "prefabs/p.json", "overrides": {"LoaderProbe.numbers": [1, false]}})")},
        {"prefabs/p.json", R"({"name": "Bus", "components": [{"type": "LoaderProbe"}]})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "overrides[\"LoaderProbe.numbers\"][1]",
       "expected a whole number, got false"},
      {"broken build order stops the load",
       {{"scenes/S.json", Scene(Probe(""))},
        {"scenes/build.json", R"({"scenes": ["S", "Bad Name"]})"}},
       "S",
       "scenes/build.json",
       "",
       "",
       "\"Bad Name\" is not a scene name"},
  };
  return cases;
}

TEST(SceneLoadErrors, EachFaultIsOneMessageNamingFileObjectAndField) {
  for (const BrokenCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempContentDir dir;
    for (const auto& [path, text] : c.files) dir.Write(path, text);
    engine::SceneFileLoader loader(dir.path());
    std::string message;
    try {
      loader.Parse(c.scene);
    } catch (const engine::SceneLoadError& e) {
      message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "the load succeeded";
    if (!c.file.empty()) {
      EXPECT_THAT(message, StartsWith(dir.path() + "/" + c.file));
    }
    if (c.object.empty()) {
      EXPECT_THAT(message, Not(HasSubstr("object /")));
    } else {
      EXPECT_THAT(message, HasSubstr(": object " + c.object + (c.field.empty() ? ": " : ",")));
    }
    if (!c.field.empty()) {
      EXPECT_THAT(message, HasSubstr("field " + c.field + ": "));
    }
    EXPECT_THAT(message, HasSubstr(c.reason));
  }
}

TEST(SceneLoadErrors, MessageReadsFileObjectComponentFieldReason) {
  TempContentDir dir;
  dir.Write("scenes/Bus_GameScene.json", R"({"scene": "Bus_GameScene", "objects": [
    {"name": "GameManager", "components": [{"type": "LoaderProbe"}]},
    {"name": "Canvas", "children": [{"name": "PausePanel", "components": [{"type": "LoaderProbe",
      "fields": {"onClick": [{"target": "/GameManager:LoaderProbe", "op": "Pause2"}]}}]}]}]})");
  engine::SceneFileLoader loader(dir.path());
  try {
    loader.Parse("Bus_GameScene");
    FAIL() << "the load succeeded";
  } catch (const engine::SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              dir.path() +
                  "/scenes/Bus_GameScene.json: object /Canvas/PausePanel, component LoaderProbe, "
                  "field onClick[0].op: unknown operation \"Pause2\" on LoaderProbe (it has Ping, "
                  "SetCount, SetSpeed, SetLabel, SetFlag)");
  }
}

TEST(SceneLoadErrors, FaultInAPrefabAlsoNamesTheScene) {
  TempContentDir dir;
  dir.Write("scenes/S.json", Scene(R"({"prefab": "prefabs/p.json", "name": "P1"})"));
  dir.Write("prefabs/p.json", R"({"name": "Bus", "components": [{"type": "Nope"}]})");
  engine::SceneFileLoader loader(dir.path());
  EXPECT_THROW(
      {
        try {
          loader.Parse("S");
        } catch (const engine::SceneLoadError& e) {
          EXPECT_THAT(e.what(),
                      StartsWith(dir.path() + "/prefabs/p.json (in " + dir.path() +
                                 "/scenes/S.json): object /P1, field components[0].type"));
          throw;
        }
      },
      engine::SceneLoadError);
}

}  // namespace
