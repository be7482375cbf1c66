/*
 * Opens links through a replaceable spawner, tells listeners about focus changes and holds the
 * state both need in function-local statics. A link goes from OpenURL to the spawner; the real one
 * starts a child process and leaves a detached thread waiting for its end. That thread shares only
 * the failure list and the count of running openers with the rest, each behind its own mutex. The
 * focus listeners and the spawner have no lock, so they must stay on one thread.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct LinkFailures {
  std::mutex mutex;
  std::vector<Application::LinkFailure> list;
};

LinkFailures& linkFailures() {
  static LinkFailures f;
  return f;
}

// Openers started and not yet reaped, for WaitForOpeners.
struct RunningOpeners {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};

RunningOpeners& runningOpeners() {
  static RunningOpeners r;
  return r;
}

// posix_spawnp, then a waiter thread reaps the child so no zombie is left behind, and reports a
// child that ended with a failure (xdg-open exits 3 without a browser, 4 when opening failed).
bool SpawnProcess(const std::vector<std::string>& argv) {
  // The pointers borrow the strings of argv, which must outlive the spawn call; the list has to
  // end with a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The error number is the return value here, so the message is built from rc and not from errno.
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Warning("OpenURL: could not start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  // Copies for the waiter thread, which can outlive argv.
  const std::string program = argv[0];
  const std::string url = argv.size() > 1 ? argv[1] : "";
  {
    // Counted before the thread exists, so WaitForOpeners can't see 0 while an opener that was
    // just started is still running.
    std::lock_guard lock(runningOpeners().mutex);
    ++runningOpeners().count;
  }
  std::thread([pid, program, url] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 3, for example, is reported as "xdg-open ended with status 3 (is a web browser
    // installed?)".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string how = WIFEXITED(status)
                                  ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                  : "was stopped by a signal";
      Application::ReportLinkFailure(url, program + " " + how + " (is a web browser installed?)");
    }
    // Counted down only after the failure is in the list, so whoever returns from WaitForOpeners
    // finds it there.
    RunningOpeners& r = runningOpeners();
    std::lock_guard lock(r.mutex);
    --r.count;
    r.ended.notify_all();
  }).detach();
  return true;
}

struct FocusListeners {
  int nextId = 1;
  std::vector<std::pair<int, Application::FocusListener>> list;
};

FocusListeners& focusListeners() {
  static FocusListeners l;
  return l;
}

Application::Spawner& spawner() {
  static Application::Spawner s = SpawnProcess;
  return s;
}

// Only s is lowered, so prefix must be given in lower case. The cast matters: tolower is undefined
// for negative char values.
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// For log lines: control characters shown as \xNN so a refused URL can't forge log lines.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    // A line feed (0x0a) comes out as the four characters \x0a: the high half of the byte picks
    // the first digit, the low half the second.
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithIgnoringCase(url, "https://"))
    rest = 8;
  else if (StartsWithIgnoringCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest || url[rest] == '/') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
  return true;
}

void Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL refused: \"" + Printable(url) +
                 "\" (only http:// and https:// links are opened)");
    return;
  }
  Log::Info("OpenURL: " + url);
  if (headless) return;
  if (!spawner()({"xdg-open", url}))
    ReportLinkFailure(url, "xdg-open, the desktop's link opener, could not be started");
}

void Application::ReportLinkFailure(const std::string& url, const std::string& why) {
  LinkFailures& f = linkFailures();
  const std::lock_guard lock(f.mutex);
  f.list.push_back({url, why});
}

std::vector<Application::LinkFailure> Application::TakeLinkFailures() {
  std::vector<LinkFailure> taken;
  {
    LinkFailures& f = linkFailures();
    const std::lock_guard lock(f.mutex);
    // The list is emptied under the lock but logged after it, so a waiter thread with a new
    // failure isn't held up by the logging.
    taken = std::exchange(f.list, {});
  }
  for (const LinkFailure& l : taken)
    Log::Warning("OpenURL: " + l.url + " was not opened: " + l.why);
  return taken;
}

void Application::WaitForOpeners() {
  RunningOpeners& r = runningOpeners();
  std::unique_lock lock(r.mutex);
  r.ended.wait(lock, [&] { return r.count == 0; });
}

void Application::SetSpawner(Spawner s) {
  // Calling an empty std::function throws, so an empty one is replaced here and OpenURL can call
  // the spawner unchecked.
  spawner() = s ? std::move(s) : Spawner(SpawnProcess);
}

int Application::AddFocusListener(FocusListener listener) {
  FocusListeners& l = focusListeners();
  l.list.emplace_back(l.nextId, std::move(listener));
  // Reset clears the list but not nextId, so an id kept from before a Reset can't remove a newer
  // listener.
  return l.nextId++;
}

void Application::RemoveFocusListener(int id) {
  std::erase_if(focusListeners().list, [id](const auto& entry) { return entry.first == id; });
}

void Application::SetFocused(bool focused) {
  if (focused == isFocused) return;
  // Set before the calls, so listeners that read isFocused see the new value. As they run from a
  // copy, one removed during the round is still called in it.
  isFocused = focused;
  // A copy: a listener may remove itself or add others.
  const auto listeners = focusListeners().list;
  // Not a structured binding: C++20 lets a lambda capture one, clang 14 does not yet.
  for (const auto& entry : listeners)
    Engine::Guard("focus listener", [&] { entry.second(focused); });
}

void Application::Reset() {
  quitRequested_ = false;
  targetFrameRate = 0;
  isFocused = true;
  focusListeners().list.clear();
  SetSpawner(nullptr);
  LinkFailures& f = linkFailures();
  const std::lock_guard lock(f.mutex);
  f.list.clear();
}

}  // namespace engine
