#pragma once
// An error of the consent service: a failed information update or consent form.
#include <string>

namespace engine::consent {

struct FormError {
  static constexpr int kInternalError = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kInvalidOperation = 3;  // form asked for before an update, or twice

  int errorCode = kInternalError;
  std::string message;

  bool operator==(const FormError&) const = default;
};

}  // namespace engine::consent
