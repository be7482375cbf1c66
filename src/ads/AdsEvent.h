#pragma once
// An event without arguments that behaviours subscribe to, raised synchronously. Subscribers
// added or removed while it is raised take effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

class AdsEvent {
 public:
  // Returns the id that Unsubscribe takes.
  int Subscribe(std::function<void()> handler) {
    handlers_.push_back({next_, std::move(handler)});
    return next_++;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Raise() const {
    const std::vector<Entry> now = handlers_;
    for (const Entry& e : now) e.handler();
  }

 private:
  struct Entry {
    int id;
    std::function<void()> handler;
  };
  std::vector<Entry> handlers_;
  int next_ = 1;
};
