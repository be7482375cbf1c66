#include "frontend/Menu_Manager.h"

void Menu_Manager::Describe(engine::TypeInfo<Menu_Manager>&) {}

BUSGAME_REGISTER(Menu_Manager)
