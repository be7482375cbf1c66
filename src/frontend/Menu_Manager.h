#pragma once
// The menu scene's controller. Its static fields are the selection state that carries the
// player's choices from the menu to the gameplay scene for the life of the process.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Menu_Manager : public engine::Behaviour {
 public:
  // Selection state: process-wide, never stored, 0 at process start.
  static inline int mode = 0;       // 1 "Outdoor", 2 "Indoor", 3 "Extradoor"; 0 until chosen
  static inline int levelNo = 0;    // 1-based level of the mode
  static inline int carNumber = 0;  // 1 to 3
  static inline int i = 0;          // always 0; stored under "SelectedTruck"
  static inline engine::Ref<Menu_Manager> Instance;

  static void Describe(engine::TypeInfo<Menu_Manager>& t);
};
