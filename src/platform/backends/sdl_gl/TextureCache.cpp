/*
 * Loads image files into GL textures on first request and hands out the same entry for each later
 * one. Failed names are stored too, as copies of the white texture, so a bad file is tried and
 * logged once. The cache owns the GL ids and deletes them in its destructor.
 */
#include "platform/backends/sdl_gl/TextureCache.h"

#include <stb_image.h>

#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/core/Log.h"

namespace engine::sdl_gl {
namespace {

// Leaves the new texture bound, so a first-time Get changes the current GL_TEXTURE_2D binding.
GLuint Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return id;
}

}  // namespace

TextureCache::TextureCache(std::string textureDir) : dir_(std::move(textureDir)) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_.id = Upload(white, 1, 1, false);
}

TextureCache::~TextureCache() {
  // Entries for failed loads share the white texture's id, which is deleted once, after the loop.
  for (auto& [name, t] : textures_)
    if (t.id != white_.id) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_.id);
}

// The reference stays valid as the cache grows: unordered_map doesn't move its elements, and none
// are erased.
const TextureCache::Texture& TextureCache::Get(const std::string& name) {
  if (name.empty()) return white_;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  const std::string path = dir_ + "/" + name;
  int w = 0, h = 0, channels = 0;
  // Rows from the top in the file; texture coordinate v = 0 is the bottom, as GL has it.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  Texture t = white_;
  if (pixels) {
    t = {Upload(pixels, w, h, true), w, h};
    stbi_image_free(pixels);
  } else {
    Log::Warning("texture '" + name + "' cannot be read from " + path + " (" +
                 stbi_failure_reason() + "): drawn plain white");
  }
  return textures_.emplace(name, t).first->second;
}

}  // namespace engine::sdl_gl
