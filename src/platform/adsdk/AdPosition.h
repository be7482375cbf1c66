#pragma once
// Where a banner view sits on the screen.
namespace engine::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* ToString(AdPosition position);

}  // namespace engine::ads
