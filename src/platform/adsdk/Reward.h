#pragma once
// What a rewarded ad gives when the user has watched it to the end.
#include <string>

namespace engine::ads {

struct Reward {
  std::string type = "coins";
  double amount = 10;

  bool operator==(const Reward&) const = default;
};

}  // namespace engine::ads
