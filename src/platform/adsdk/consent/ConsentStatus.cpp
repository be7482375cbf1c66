/*
 * Maps each consent status to its fixed name; a value outside the enum falls past the switch and
 * reads as "Unknown".
 */
#include "platform/adsdk/consent/ConsentStatus.h"

namespace engine::consent {

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

}  // namespace engine::consent
