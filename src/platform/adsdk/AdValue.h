#pragma once
// The revenue of one paid impression, as the network reports it with the paid event.
#include <cstdint>
#include <string>

namespace engine::ads {

struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };

  Precision precision = Precision::Estimated;
  std::string currencyCode = "USD";  // ISO 4217
  std::int64_t valueMicros = 0;      // millionths of the currency unit; may exceed 32 bits

  bool operator==(const AdValue&) const = default;
};

}  // namespace engine::ads
