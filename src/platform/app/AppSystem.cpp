/*
 * Puts the static application settings back to their defaults whenever an engine constructs this
 * system, because statics outlive the engine that changed them.
 */
#include "platform/app/AppSystem.h"

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/DisplaySettings.h"
#include "platform/app/SystemInfo.h"

namespace engine {

AppSystem::AppSystem(Engine&) {
  Application::Reset();
  DisplaySettings::Reset();
  Clock::UseSystemClock();
  SystemInfo::ResetSystemMemorySize();
}

BUSGAME_REGISTER_SYSTEM(AppSystem, App)

}  // namespace engine
