#pragma once
// The error the engine raises for a missing reference, a child index out of range or a scene
// array index out of range. It is caught at every callback boundary (Engine), logged as one
// "error: " line, and ends only the callback or sequence that raised it.
#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
