/*
 * Puts the newest link failure into the notice box and hides the box kSeconds later, timed in real
 * time so that a stopped game clock does not keep it up.
 */
#include "frontend/LinkNotice.h"

#include "platform/app/Application.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void LinkNotice::LateUpdate() {
  const auto failures = engine::Application::TakeLinkFailures();
  const double now = engine::Time::realtimeSinceStartup;
  if (!failures.empty()) {
    // Of several failures taken in one frame, only the last is shown.
    const auto& last = failures.back();
    text->text = "The link could not be opened: " + last.why + ".\n" + last.url;
    until_ = now + kSeconds;
    box->SetActive(true);
  } else if (box->activeSelf() && now >= until_) {
    box->SetActive(false);
  }
}

void LinkNotice::Describe(engine::TypeInfo<LinkNotice>& t) {
  t.field("box", &LinkNotice::box);
  t.field("text", &LinkNotice::text);
}

BUSGAME_REGISTER(LinkNotice)
