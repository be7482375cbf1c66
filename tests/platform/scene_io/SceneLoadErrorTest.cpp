// Every fault in a scene file stops the load with one message that names the file, the object
// path, the field and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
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
  // The given objects come first and B last, so the object under test keeps its index: a nameless
  // first object is still objects[0]. B offers references something to hit and something to miss:
  // /B:LoaderProbe fails because B holds a LoaderBase, and /B/Missing fails because its one child
  // is C. The text is pasted in raw and a comma follows it, so it must hold at least one JSON
  // object; an empty string would give a syntax error instead of the fault a case is after.
  return R"({"scene": "S", "objects": [)" + objects +
         R"(, {"name": "B", "components": [{"type": "LoaderBase"}], "children": [{"name": "C"}]}]})";
}

// Object A with one LoaderProbe, its fields given as JSON members without the outer braces. An
// empty string is allowed and leaves the probe at its defaults, as the build order case does. The
// text is not checked or merged, which lets a case repeat a key. Passed through Scene, the fault
// lands on /A.
std::string Probe(const std::string& fields) {
  return R"({"name": "A", "components": [{"type": "LoaderProbe", "fields": {)" + fields + "}}]}";
}

// One fault and the parts of the message it must give. An empty file or field skips that check,
// but an empty object demands that the message names no object at all. As an example, "bad array
// element" has object /A and field numbers[2], so its message must contain ": object /A," and
// "field numbers[2]: ", followed somewhere by the reason.
struct BrokenCase {
  const char* what;
  // Written into an empty content folder. With no entries the folder stays bare, which is what the
  // cases "Nope" and "../S" want.
  std::vector<std::pair<std::string, std::string>> files;  // relative path, text
  // The rows fill this struct by position, so a member added in the middle would shift the values
  // of the rows after it.
  std::string scene = "S";                                 // the scene asked for
  // The file that holds the bad text. A fault inside a prefab names the prefab, while a path to a
  // missing prefab is the scene's fault and names the scene. It is empty for "../S", which is
  // refused as a name.
  std::string file;    // the file the message starts with (relative to the content dir)
  // The path in the loaded scene, where an instance's name replaces that of the prefab root: Bus
  // placed as P1 is /P1, and it stays /Bus when the instance gives no name.
  std::string object;  // "" when the fault is not inside an object
  // A path below the object. Elements carry an index and override keys are quoted, as in
  // overrides["LoaderProbe.numbers"][1]. While an object has no name yet, the path starts at the
  // top of the file, as in objects[0].name.
  std::string field;   // "" when no field is at fault
  // Matched as a substring, so it can stop before text that varies, such as the chain after
  // "prefab cycle: ".
  std::string reason;
};

// Built once, on the first call, and handed out by reference. The rows do not depend on their
// order, since each is parsed in a folder of its own.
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
      {"misspelt key before the prefab of an instance",
       {{"scenes/S.json", Scene(R"({"nmae": "P1", "prefab": "prefabs/p.json"})")},
        {"prefabs/p.json", R"({"name": "Bus"})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "",
       "unknown key \"nmae\" (a prefab instance has prefab, name"},
      {"key given twice before the prefab of an instance",
       {{"scenes/S.json", Scene(R"({"name": "P1", "name": "P2", "prefab": "prefabs/p.json"})")},
        {"prefabs/p.json", R"({"name": "Bus"})"}},
       "S",
       "scenes/S.json",
       "/P1",
       "",
       "\"name\" is given twice"},
      {"prefab given twice",
       {{"scenes/S.json", Scene(R"({"prefab": "prefabs/p.json", "prefab": "prefabs/q.json"})")},
        {"prefabs/p.json", R"({"name": "Bus"})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "",
       "\"prefab\" is given twice"},
      {"misspelt name of a plain object",
       {{"scenes/S.json", Scene(R"({"nmae": "A", "tag": "x"})")}},
       "S",
       "scenes/S.json",
       "",
       "objects[0]",
       "unknown key \"nmae\" (an object has name"},
      {"zero scale",
       {{"scenes/S.json", Scene(R"({"name": "A", "transform": {"scale": [1, 0, 1]}})")}},
       "S",
       "scenes/S.json",
       "/A",
       "transform.scale",
       "[1,0,1] is out of range: each element must be at least 0.0001 or at most -0.0001"},
      {"a number too large for a float",
       {{"scenes/S.json", Scene(R"({"name": "A", "transform": {"position": [1, 1e39, 1]}})")}},
       "S",
       "scenes/S.json",
       "/A",
       "transform.position[1]",
       "out of range for a float"},
      {"a number too large for a double (the JSON reader stops at it)",
       {{"scenes/S.json", "{\"scene\": \"S\",\n \"objects\": [{\"name\": \"A\", \"x\": -1e400}]}"}},
       "S",
       "scenes/S.json",
       "",
       "",
       "parse error at line 2, column 38: number overflow parsing '-1e400'"},
      {"zero mass",
       {{"scenes/S.json", Scene(R"({"name": "A", "components": [{"type": "Rigidbody",
           "fields": {"mass": 0}}]})")}},
       "S",
       "scenes/S.json",
       "/A",
       "mass",
       "0 is out of range: it must be greater than 0"},
      {"negative car mass",
       {{"scenes/S.json", Scene(R"({"name": "A", "components": [{"type": "CarController",
           "fields": {"mass": -1200}}]})")}},
       "S",
       "scenes/S.json",
       "/A",
       "mass",
       "-1200 is out of range: it must be greater than 0"},
      {"zero wheel radius",
       {{"scenes/S.json", Scene(R"({"name": "A", "components": [{"type": "CarController",
           "fields": {"wheelRadius": 0.0}}]})")}},
       "S",
       "scenes/S.json",
       "/A",
       "wheelRadius",
       "out of range: it must be greater than 0"},
      {"flat collider",
       {{"scenes/S.json", Scene(R"({"name": "A", "components": [{"type": "BoxCollider",
           "fields": {"size": [2, -1, 2]}}]})")}},
       "S",
       "scenes/S.json",
       "/A",
       "size",
       "[2,-1,2] is out of range: each element must be greater than 0"},
      {"zero mass through an override",
       {{"scenes/S.json",
         Scene(R"({"prefab": "prefabs/p.json", "overrides": {"Rigidbody.mass": 0}})")},
        {"prefabs/p.json", R"({"name": "Bus", "components": [{"type": "Rigidbody"}]})"}},
       "S",
       "scenes/S.json",
       "/Bus",
       "overrides[\"Rigidbody.mass\"]",
       "0 is out of range: it must be greater than 0"},
      {"broken build order stops the load",
       {{"scenes/S.json", Scene(Probe(""))},
        {"scenes/build.json", R"({"scenes": ["S", "Bad Name"]})"}},
       "S",
       "scenes/build.json",
       "",
       "",
       "\"Bad Name\" is not a scene name"},
  };
  // The range rows use Rigidbody, CarController and BoxCollider because LoaderProbe describes its
  // fields without limits. A zero mass is tried both as a component field and as an override, so
  // neither way of setting a field may skip the check. The last row has a sound scene and a bad
  // build.json, which shows that Parse reads the build order too.
  return cases;
}

// Parses each case and checks its message piece by piece. Parse alone reaches every fault,
// references and prefabs included, so no engine or scene switch is involved.
TEST(SceneLoadErrors, EachFaultIsOneMessageNamingFileObjectAndField) {
  for (const BrokenCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A new folder for each case; several rows write their own prefabs/p.json, and one row must
    // not see the file of another.
    TempContentDir dir;
    for (const auto& [path, text] : c.files) dir.Write(path, text);
    // Made after the files are in place, so the test does not depend on when the loader reads
    // them.
    engine::SceneFileLoader loader(dir.path());
    std::string message;
    try {
      // Only SceneLoadError is caught. Any other exception type fails the test, and a load that
      // succeeds leaves the message empty.
      loader.Parse(c.scene);
    } catch (const engine::SceneLoadError& e) {
      message = e.what();
    }
    // This ends the whole test, so later rows do not run once a broken scene loads. The
    // expectations below let the loop go on.
    ASSERT_FALSE(message.empty()) << "the load succeeded";
    if (!c.file.empty()) {
      EXPECT_THAT(message, StartsWith(dir.path() + "/" + c.file));
    }
    if (c.object.empty()) {
      // The slash matters: the bare word "object" also turns up in reasons, such as unknown key
      // "object" or "an object has name".
      EXPECT_THAT(message, Not(HasSubstr("object /")));
    } else {
      // A colon follows the path when the reason comes next, and a comma when a component or field
      // does: ": object /A: unknown key" against ": object /A, component LoaderProbe, field count:
      // ".
      EXPECT_THAT(message, HasSubstr(": object " + c.object + (c.field.empty() ? ": " : ",")));
    }
    if (!c.field.empty()) {
      // The closing colon pins the end of the path, so an expected onClick[0] would not match a
      // message about onClick[0].op.
      EXPECT_THAT(message, HasSubstr("field " + c.field + ": "));
    }
    EXPECT_THAT(message, HasSubstr(c.reason));
  }
}

// Pins the complete line once, with its order and punctuation, where the table above checks
// pieces. The operations in brackets follow the t.op calls of LoaderProbe, so adding, renaming or
// reordering one there changes the text expected here.
TEST(SceneLoadErrors, MessageReadsFileObjectComponentFieldReason) {
  TempContentDir dir;
  // The target exists and has the right component, so the operation is the only thing wrong. The
  // message must name PausePanel, which holds the binding, and not GameManager, which it points
  // to.
  dir.Write("scenes/Bus_GameScene.json", R"({"scene": "Bus_GameScene", "objects": [
    {"name": "GameManager", "components": [{"type": "LoaderProbe"}]},
    {"name": "Canvas", "children": [{"name": "PausePanel", "components": [{"type": "LoaderProbe",
      "fields": {"onClick": [{"target": "/GameManager:LoaderProbe", "op": "Pause2"}]}}]}]}]})");
  engine::SceneFileLoader loader(dir.path());
  try {
    loader.Parse("Bus_GameScene");
    // Without this, a load that succeeds would skip the comparison and the test would pass.
    FAIL() << "the load succeeded";
  } catch (const engine::SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              dir.path() +
                  "/scenes/Bus_GameScene.json: object /Canvas/PausePanel, component LoaderProbe, "
                  "field onClick[0].op: unknown operation \"Pause2\" on LoaderProbe (it has Ping, "
                  "SetCount, SetSpeed, SetLabel, SetFlag)");
  }
}

// The prefab comes first because it holds the bad text, and the scene follows in brackets to tell
// which use of the prefab failed. The object is /P1, the instance's name, although the prefab
// calls its root Bus.
TEST(SceneLoadErrors, FaultInAPrefabAlsoNamesTheScene) {
  TempContentDir dir;
  dir.Write("scenes/S.json", Scene(R"({"prefab": "prefabs/p.json", "name": "P1"})"));
  dir.Write("prefabs/p.json", R"({"name": "Bus", "components": [{"type": "Nope"}]})");
  engine::SceneFileLoader loader(dir.path());
  // The inner catch checks the text and throws the error on, since EXPECT_THROW looks at the type
  // but gives no access to the message. If the error were not thrown on, this would report that
  // nothing was thrown. A load that succeeds fails here as well.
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

// A directory (or a FIFO) where a file should be is named, never read: a directory's size probe
// says 2^63-1 bytes on ext4, and a FIFO would wait for a writer for ever.
TEST(SceneLoadErrors, ADirectoryWhereAFileShouldBeIsNamed) {
  // Covers the three kinds of file a load opens: the scene itself, a prefab it uses and the build
  // order.
  const struct {
    const char* what;
    std::string directory;  // made where the file should be
    std::string named;      // the file the message names
  } cases[] = {
      {"scene", "scenes/S.json", "scenes/S.json"},
      {"prefab", "prefabs/p.json", "prefabs/p.json"},
      {"build order", "scenes/build.json", "scenes/build.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempContentDir dir;
    // For the scene case the directory takes this very name, so no file may be written. The other
    // two need a readable scene to get further. The build order case writes no prefabs/p.json, yet
    // its message must name build.json, so the build order has to be refused before the absent
    // prefab is reported.
    if (c.directory != "scenes/S.json")
      dir.Write("scenes/S.json", Scene(R"({"prefab": "prefabs/p.json"})"));
    // Makes missing parents too, which the prefab case needs because nothing has created prefabs/
    // yet.
    std::filesystem::create_directories(dir.path() + "/" + c.directory);
    engine::SceneFileLoader loader(dir.path());
    try {
      loader.Parse("S");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "the load succeeded";
    } catch (const engine::SceneLoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr(dir.path() + "/" + c.named));
      EXPECT_THAT(e.what(), HasSubstr("it is a directory, not a file"));
    }
  }
  TempContentDir dir;
  // Unlike create_directories, mkfifo makes no parent folders, so scenes/ must exist first.
  std::filesystem::create_directories(dir.path() + "/scenes");
  // ASSERT and not EXPECT: if the FIFO could not be made, Parse would throw over a missing file
  // and the check below would pass for the wrong reason.
  ASSERT_EQ(mkfifo((dir.path() + "/scenes/S.json").c_str(), 0600), 0);
  engine::SceneFileLoader loader(dir.path());
  // Nobody opens the other end for writing, so a loader that opened the FIFO for a plain read
  // would block. Such a regression shows up as a test that hangs, not as a failed expectation.
  EXPECT_THROW(loader.Parse("S"), engine::SceneLoadError) << "a FIFO is refused without waiting";
}

// Text copied from the file into a message is cut: a 100,000-character key or token makes a
// line of a few hundred characters that still says what is wrong.
TEST(SceneLoadErrors, QuotedInputIsCutToAReadableLength) {
  // Far above the limit of 600 characters checked below, so quoting it whole is bound to fail. One
  // repeated letter makes the start of the quote predictable wherever the cut falls.
  const std::string huge(100000, 'k');
  // The unterminated string is built without Scene, because the text Scene appends contains a
  // quote that would close it. That row reaches the JSON parser's own error, so the cut must hold
  // for those messages too. In the last row the raw string holds a backslash and an n, which JSON
  // decodes to a real line break; the message must show it escaped again.
  const struct {
    const char* what;
    std::string scene;
    std::string reason;
  } cases[] = {
      {"unknown key", Scene(R"({"name": "A", ")" + huge + R"(": 1})"), "unknown key \"kkk"},
      {"unknown component type",
       Scene(R"({"name": "A", "components": [{"type": ")" + huge + R"("}]})"),
       "unknown component type \"kkk"},
      {"unterminated string", R"({"scene": "S", "objects": [{"name": ")" + huge, "parse error"},
      {"key with a line break", Scene(R"({"name": "A", "a\nb": 1})"), "unknown key \"a\\nb\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempContentDir dir;
    dir.Write("scenes/S.json", c.scene);
    engine::SceneFileLoader loader(dir.path());
    try {
      loader.Parse("S");
      ADD_FAILURE() << "the load succeeded";
    } catch (const engine::SceneLoadError& e) {
      // The folder's path is part of the message, so subtracting its length leaves the part that
      // is measured. The difference is unsigned, but the path being contained in the message keeps
      // it from wrapping. On failure just the first 600 characters are printed, or one bad cut
      // would flood the test output.
      const std::string message = e.what();
      // Short beside the file's name, however long the temp dir's path is.
      EXPECT_LT(message.size() - dir.path().size(), 600u) << message.substr(0, 600);
      // The reasons end after a few letters of the key, so the cut has to keep the front of the
      // quoted text and the words before it.
      EXPECT_THAT(message, HasSubstr(c.reason));
      // This bites for the key with a line break: copied as decoded, it would split the message
      // over two lines.
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
  }
}

}  // namespace
