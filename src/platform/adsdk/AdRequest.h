#pragma once
// One load request. Extras are free text pairs passed to the network (a collapsible banner asks
// with "collapsible" = "top" or "bottom").
#include <map>
#include <string>

namespace engine::ads {

struct AdRequest {
  std::map<std::string, std::string> extras;

  AdRequest& AddExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
};

}  // namespace engine::ads
