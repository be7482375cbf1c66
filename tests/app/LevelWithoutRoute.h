#pragma once
// A content folder whose only scene is a gameplay scene with one level and no route for the
// autopilot to drive.
#include "support/TempContentDir.h"

namespace app_test {

void WriteLevelWithoutRoute(testing_support::TempContentDir& content);

}  // namespace app_test
