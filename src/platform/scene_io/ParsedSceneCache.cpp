/*
 * Keeps parsed scenes in one process-wide map guarded by a mutex. Find returns an entry only if
 * the caller's scene text and the reread prefab files match what Store recorded; Store replaces
 * the path's former entry.
 */
#include "platform/scene_io/ParsedSceneCache.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/BoundedRead.h"

namespace engine::scene_io {
namespace {

struct FileText {
  std::string path;
  std::string text;
};

struct Entry {
  std::string text;
  std::vector<FileText> prefabs;
  std::shared_ptr<const ParsedScene> parsed;
};

struct Cache {
  std::mutex mutex;
  std::map<std::string, Entry> entries;  // by scene file path
};

Cache& cache() {
  // Built on first use; C++ makes that initialisation safe between threads.
  static Cache c;
  return c;
}

bool ReadsTheSame(const FileText& file) {
  const BoundedRead now = BoundedRead::File(file.path, BoundedRead::kContentLimit);
  // A file that can no longer be read counts as changed.
  return now.ok() && now.text == file.text;
}

}  // namespace

std::shared_ptr<const ParsedScene> ParsedSceneCache::Find(const std::string& path,
                                                          const std::string& text) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  auto it = c.entries.find(path);
  // The text in memory is compared first, so a changed scene costs no prefab reads.
  if (it == c.entries.end() || it->second.text != text) return nullptr;
  for (const FileText& prefab : it->second.prefabs)
    if (!ReadsTheSame(prefab)) return nullptr;
  return it->second.parsed;
}

void ParsedSceneCache::Store(const std::string& path, std::string text,
                             const std::vector<std::string>& prefabPaths,
                             std::shared_ptr<const ParsedScene> parsed) {
  // Completed before the lock is taken, so these file reads hold up no other caller.
  Entry entry{std::move(text), {}, std::move(parsed)};
  for (const std::string& p : prefabPaths) {
    BoundedRead read = BoundedRead::File(p, BoundedRead::kContentLimit);
    if (!read.ok()) return;  // gone: nothing to keep
    entry.prefabs.push_back({p, std::move(read.text)});
  }
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.entries[path] = std::move(entry);
}

}  // namespace engine::scene_io
