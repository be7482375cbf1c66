/*
 * Registers the behaviour with an empty description, leaving its table undescribed.
 */
#include "ads/RemoteConfigHandler.h"

void RemoteConfigHandler::Describe(engine::TypeInfo<RemoteConfigHandler>&) {}

BUSGAME_REGISTER(RemoteConfigHandler)
