/*
 * Registers the components that the scene-loader tests put in their files. Each Describe ties the
 * names used in JSON to members and operations, and the registration beside it makes the type
 * known by name. The probe also logs its wake-up calls, so a test can tell from the log whether a
 * loaded object ever came to life.
 */
#include "platform/scene_io/LoaderTestTypes.h"

#include "platform/core/Log.h"

namespace loader_test {

void LoaderBase::Describe(engine::TypeInfo<LoaderBase>& t) {
  t.field("id", &LoaderBase::id);
}
BUSGAME_REGISTER(LoaderBase)

void LoaderDerived::Describe(engine::TypeInfo<LoaderDerived>& t) {
  // The inherited id is listed again for the derived type. In C++ this pointer has the type int
  // LoaderBase::*, so field must accept a member of a base class.
  t.field("id", &LoaderDerived::id);
}
BUSGAME_REGISTER(LoaderDerived)

void LoaderPlain::Describe(engine::TypeInfo<LoaderPlain>& t) {
  t.field("weight", &LoaderPlain::weight);
}
BUSGAME_REGISTER(LoaderPlain)

void LoaderProbe::Awake() {
  // Tests search the log for this exact wording.
  engine::Log::Info("awake " + gameObject().path());
}
void LoaderProbe::OnEnable() {
  engine::Log::Info("enable " + gameObject().path());
}

void LoaderProbe::Describe(engine::TypeInfo<LoaderProbe>& t) {
  t.field("flag", &LoaderProbe::flag);
  t.field("count", &LoaderProbe::count);
  t.field("speed", &LoaderProbe::speed);
  t.field("precise", &LoaderProbe::precise);
  t.field("label", &LoaderProbe::label);
  t.field("size", &LoaderProbe::size);
  t.field("offset", &LoaderProbe::offset);
  t.field("colour", &LoaderProbe::colour);
  t.field("target", &LoaderProbe::target);
  t.field("base", &LoaderProbe::base);
  t.field("peer", &LoaderProbe::peer);
  t.field("numbers", &LoaderProbe::numbers);
  t.field("words", &LoaderProbe::words);
  t.field("colours", &LoaderProbe::colours);
  t.field("objects", &LoaderProbe::objects);
  t.field("bases", &LoaderProbe::bases);
  t.field("onClick", &LoaderProbe::onClick);
  t.field("onValue", &LoaderProbe::onValue);
  // Error messages list the operations in this order, and one test compares the whole line.
  t.op("Ping", &LoaderProbe::Ping);
  t.op("SetCount", &LoaderProbe::SetCount);
  t.op("SetSpeed", &LoaderProbe::SetSpeed);
  t.op("SetLabel", &LoaderProbe::SetLabel);
  t.op("SetFlag", &LoaderProbe::SetFlag);
}
BUSGAME_REGISTER(LoaderProbe)

}  // namespace loader_test
