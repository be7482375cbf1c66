#pragma once
// Runs a scene-configured action list when its object is enabled and another when it is
// disabled. Its banner operations only write their own names to the log.
#include "platform/core/Behaviour.h"
#include "platform/core/BindingList.h"
#include "platform/core/TypeRegistry.h"

class AdEventController : public engine::Behaviour {
 public:
  engine::BindingList onEnable;
  engine::BindingList onDisable;

  void Show_SimpleBanner_Top();
  void Show_SimpleBanner_TopRight();
  void Show_SimpleBanner_TopLeft();
  void Hide_SimpleBanner_Top();
  void Hide_SimpleBanner_TopRight();
  void Hide_SimpleBanner_TopLeft();
  void Show_MrectBanner_BottomLeft();
  void Hide_MrectBanner_BottomLeft();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::TypeInfo<AdEventController>& t);
};
