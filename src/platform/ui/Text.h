#pragma once
// Text: a label drawn inside the object's rect. fontSize is in canvas units; font names a file
// under content/fonts ("" = the default font). alignment is one of "UpperLeft", "UpperCenter",
// "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
// "LowerRight" (anything else draws as UpperLeft).
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  int fontSize = 14;
  std::string font;
  std::string alignment = "UpperLeft";

  static void Describe(TypeInfo<Text>& t);
};

}  // namespace engine
