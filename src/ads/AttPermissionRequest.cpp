/*
 * Registers the placeholder with an empty description, as it has no fields.
 */
#include "ads/AttPermissionRequest.h"

void AttPermissionRequest::Describe(engine::TypeInfo<AttPermissionRequest>&) {}

BUSGAME_REGISTER(AttPermissionRequest)
