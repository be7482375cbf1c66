/*
 * Sets up the scene once from the mode and level held in Menu_Manager. Mode 1 gets the night sky,
 * headlights and lamps, mode 2 only the day sky, and any other mode leaves the scene as it was
 * built. Rain is switched on here but never off, so a dry level relies on the rain object being
 * inactive in the scene.
 */
#include "gameplay/Night_Script.h"

#include "frontend/Menu_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

void Night_Script::Start() {
  const int L = Menu_Manager::levelNo;
  if (Menu_Manager::mode == 1) {
    engine::RenderSettings::skybox = Night;
    for (int k = 0; k < 3; ++k) Head_Light[k]->SetActive(true);
    Head_LightOnButton->SetActive(true);
    Head_LightOffButton->SetActive(false);
    // Only the light component is disabled; the object stays active, as this behaviour sits on it.
    gameObject().RequireComponent<engine::Light>().SetEnabled(false);
    for (int k = 0; k < 3; ++k) Night_Light[k]->SetActive(true);
    if (L == 3 || L == 5) {
      rain->SetActive(true);
      RainSound->Play();
    }
  }
  if (Menu_Manager::mode == 2) {
    engine::RenderSettings::skybox = Day;
    if (L == 2 || L == 4) {
      rain->SetActive(true);
      RainSound->Play();
    }
  }
}

void Night_Script::Describe(engine::TypeInfo<Night_Script>& t) {
  t.field("Night", &Night_Script::Night);
  t.field("Day", &Night_Script::Day);
  t.field("rain", &Night_Script::rain);
  t.field("RainSound", &Night_Script::RainSound);
  t.field("Head_LightOnButton", &Night_Script::Head_LightOnButton);
  t.field("Head_LightOffButton", &Night_Script::Head_LightOffButton);
  t.field("Head_Light", &Night_Script::Head_Light);
  t.field("Night_Light", &Night_Script::Night_Light);
}

BUSGAME_REGISTER(Night_Script)
