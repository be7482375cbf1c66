/*
 * Registers the marker with the type registry; Describe adds no fields.
 */
#include "gameplay/TrafficData.h"

void TrafficData::Describe(engine::TypeInfo<TrafficData>&) {}

BUSGAME_REGISTER(TrafficData)
