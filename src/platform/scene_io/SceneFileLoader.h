#pragma once
// The scene-file loader: JSON scene files -> live objects, through the type registry.
//
// A scene is `<contentDir>/scenes/<name>.json`; the build order is `<contentDir>/scenes/build.json`
// (`{"scenes": ["Menu_Manager", "Bus_GameScene"]}`). Parse reads and checks everything (syntax,
// types, fields, operations, value types, references, prefabs) and throws SceneLoadError with one
// message naming the file, the object path and the field; Build then cannot fail.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneFactory.h"

namespace engine {

class SceneFileLoader : public SceneFactory {
 public:
  explicit SceneFileLoader(std::string contentDir);

  std::shared_ptr<const ParsedScene> Parse(const std::string& name) override;
  void Build(const ParsedScene& scene, Engine& engine) override;
  std::vector<std::string> BuildOrder() override;

  // Parses scene JSON given as text (tests, tools); fileLabel names it in error messages.
  std::shared_ptr<const ParsedScene> ParseText(const std::string& text,
                                               const std::string& fileLabel);

  const std::string& contentDir() const { return contentDir_; }

 private:
  std::string contentDir_;
};

}  // namespace engine
