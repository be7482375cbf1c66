/*
 * Clears the process-wide listener state on construction, so an earlier engine's settings don't
 * carry over.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"

namespace engine {

AudioSystem::AudioSystem(Engine&) {
  AudioListener::Reset();
}

BUSGAME_REGISTER_SYSTEM(AudioSystem, Audio)

}  // namespace engine
