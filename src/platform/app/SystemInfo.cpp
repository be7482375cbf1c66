/*
 * Reports the memory size in megabytes: an override if set, else the machine's own, read from
 * /proc/meminfo with sysconf as the fallback and 0 if both fail.
 */
#include "platform/app/SystemInfo.h"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

std::optional<int>& overrideMb() {
  static std::optional<int> v;
  return v;
}

int MachineMemory() {
  if (int mb = SystemInfo::ReadMemInfo("/proc/meminfo"); mb > 0) return mb;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Multiplied as long long before dividing: 2097152 pages of 4096 bytes give 8192.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

int SystemInfo::ReadMemInfo(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kb = 0;
    // The file counts in kB, so "MemTotal: 16384000 kB" gives 16000. Lines without a number after
    // the key are skipped.
    if (fields >> key >> kb && key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  return 0;
}

int SystemInfo::systemMemorySize() {
  if (overrideMb()) return *overrideMb();
  // Measured once, at the first call without an override, then kept.
  static const int machine = MachineMemory();
  return machine;
}

void SystemInfo::SetSystemMemorySize(int megabytes) {
  overrideMb() = megabytes;
}

void SystemInfo::ResetSystemMemorySize() {
  overrideMb().reset();
}

}  // namespace engine
