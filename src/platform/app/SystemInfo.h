#pragma once
// Facts about the machine. The memory size is read once from /proc/meminfo; tests set it.
#include <string>

namespace engine {

class SystemInfo {
 public:
  // Physical memory in megabytes (0 when it can't be told).
  static int systemMemorySize();
  static void SetSystemMemorySize(int megabytes);
  // Back to the machine's own value.
  static void ResetSystemMemorySize();
  // MemTotal of a meminfo file in megabytes, 0 when absent or unreadable.
  static int ReadMemInfo(const std::string& path);
};

}  // namespace engine
