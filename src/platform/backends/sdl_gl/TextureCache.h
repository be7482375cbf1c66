#pragma once
// Textures by file name under the content's textures folder (PNG, JPEG, ... through
// stb_image), loaded on first use with mipmaps and repeat wrapping. A missing or unreadable file
// is one warning line and then draws as plain white, so a material or sprite still shows its
// colour.
#include <string>
#include <unordered_map>

namespace engine::sdl_gl {

class TextureCache {
 public:
  struct Texture {
    unsigned id = 0;
    int width = 1, height = 1;
  };

  explicit TextureCache(std::string textureDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // "" is the white texture.
  const Texture& Get(const std::string& name);

 private:
  std::string dir_;
  Texture white_;
  std::unordered_map<std::string, Texture> textures_;
};

}  // namespace engine::sdl_gl
