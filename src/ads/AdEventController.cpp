/*
 * Passes an object's enable and disable notifications on to two binding lists, which run their
 * actions synchronously inside OnEnable and OnDisable. The banner operations are independent of
 * both: each one logs its own name and keeps no state, so they can be called in whatever order,
 * and a hide needs no earlier show. Describe registers both lists and the eight operations under
 * their member names.
 */
#include "ads/AdEventController.h"

#include "platform/core/Log.h"

void AdEventController::OnEnable() {
  onEnable.Invoke();
}

void AdEventController::OnDisable() {
  onDisable.Invoke();
}

void AdEventController::Show_SimpleBanner_Top() {
  engine::Log::Info("Show_SimpleBanner_Top");
}

void AdEventController::Show_SimpleBanner_TopRight() {
  engine::Log::Info("Show_SimpleBanner_TopRight");
}

void AdEventController::Show_SimpleBanner_TopLeft() {
  engine::Log::Info("Show_SimpleBanner_TopLeft");
}

void AdEventController::Hide_SimpleBanner_Top() {
  engine::Log::Info("Hide_SimpleBanner_Top");
}

void AdEventController::Hide_SimpleBanner_TopRight() {
  engine::Log::Info("Hide_SimpleBanner_TopRight");
}

void AdEventController::Hide_SimpleBanner_TopLeft() {
  engine::Log::Info("Hide_SimpleBanner_TopLeft");
}

void AdEventController::Show_MrectBanner_BottomLeft() {
  engine::Log::Info("Show_MrectBanner_BottomLeft");
}

void AdEventController::Hide_MrectBanner_BottomLeft() {
  engine::Log::Info("Hide_MrectBanner_BottomLeft");
}

// The strings repeat the member names by hand, so renaming a member does not rename its entry; a
// new operation needs its own line here.
void AdEventController::Describe(engine::TypeInfo<AdEventController>& t) {
  t.field("onEnable", &AdEventController::onEnable);
  t.field("onDisable", &AdEventController::onDisable);
  t.op("Show_SimpleBanner_Top", &AdEventController::Show_SimpleBanner_Top);
  t.op("Show_SimpleBanner_TopRight", &AdEventController::Show_SimpleBanner_TopRight);
  t.op("Show_SimpleBanner_TopLeft", &AdEventController::Show_SimpleBanner_TopLeft);
  t.op("Hide_SimpleBanner_Top", &AdEventController::Hide_SimpleBanner_Top);
  t.op("Hide_SimpleBanner_TopRight", &AdEventController::Hide_SimpleBanner_TopRight);
  t.op("Hide_SimpleBanner_TopLeft", &AdEventController::Hide_SimpleBanner_TopLeft);
  t.op("Show_MrectBanner_BottomLeft", &AdEventController::Show_MrectBanner_BottomLeft);
  t.op("Hide_MrectBanner_BottomLeft", &AdEventController::Hide_MrectBanner_BottomLeft);
}

BUSGAME_REGISTER(AdEventController)
