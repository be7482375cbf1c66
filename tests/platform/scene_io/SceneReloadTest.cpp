// Loading a scene again (a level restart) rebuilds it from the parse kept in memory while its
// files read the same; a changed scene or prefab file is parsed anew, so a reload never shows
// stale content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene_io/LoaderTestTypes.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using loader_test::LoaderProbe;
using testing_support::TempContentDir;
using testing_support::World;

std::string Probe(int count) {
  return R"({"object": {"name": "Thing", "components": [{"type": "LoaderProbe", "fields": {"count": )" +
         std::to_string(count) + "}}]}}";
}

std::string Scene(const std::string& rootName) {
  return R"({"scene": "R", "objects": [{"prefab": "prefabs/thing.json", "name": ")" + rootName +
         R"("}]})";
}

struct ReloadWorld : World {
  TempContentDir dir;
  ReloadWorld() {
    dir.Write("prefabs/thing.json", Probe(1));
    dir.Write("scenes/R.json", Scene("A"));
    UseContent(dir.path());
  }
  int CountAt(const std::string& path) {
    LoadScene("R");
    engine::Object* o = engine().FindPath(path);
    return o ? o->GetComponent<LoaderProbe>()->count : -1;
  }
};

TEST(SceneReload, AReloadIsTheSameParseUntilTheSceneOrAPrefabFileChanges) {
  ReloadWorld w;
  engine::SceneFileLoader loader(w.dir.path());
  const auto first = loader.Parse("R");
  EXPECT_EQ(loader.Parse("R"), first) << "unchanged files: the kept parse";
  EXPECT_EQ(w.CountAt("/A"), 1);

  w.dir.Write("prefabs/thing.json", Probe(2));
  const auto second = loader.Parse("R");
  EXPECT_NE(second, first) << "a prefab changed";
  EXPECT_EQ(w.CountAt("/A"), 2);

  w.dir.Write("scenes/R.json", Scene("B"));
  EXPECT_NE(loader.Parse("R"), second) << "the scene file changed";
  EXPECT_EQ(w.CountAt("/B"), 2);
  EXPECT_EQ(w.CountAt("/B"), 2) << "built again from the kept parse";
}

}  // namespace
