// The path's node list: active descendants in hierarchy order, the path object left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/EditorPath.h"
#include "support/World.h"

namespace {

TEST(EditorPath, NodesAreTheActiveDescendantsDepthFirst) {
  testing_support::World w;
  auto& root = w.Create("Path");
  auto& path = w.Add<EditorPath>(root);
  auto& a = w.Create("A", &root);
  w.Create("A1", &a);
  w.Create("A2", &a);
  auto& hidden = w.Create("Hidden", &root);
  w.Create("UnderHidden", &hidden);
  hidden.SetActive(false);
  w.Create("B", &root);

  path.RefreshPath();
  std::vector<std::string> names;
  for (auto& n : path.path_objs) names.push_back(n->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A2", "B"}));
  EXPECT_FALSE(path.drawPath);
}

}  // namespace
