/*
 * Drives the consent flow of the sandbox service: an update settles whether the user must be
 * asked, then a form is shown if needed and its answer changes the status. The fixture chains the
 * two steps and logs each outcome, while the settings choose the region, the answer and the
 * errors. Results arrive through callbacks as the World advances, so the tests step frames or time
 * between a request and its check. Status, the permission to request ads and the stored answer are
 * read back from the service.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/consent/ConsentForm.h"
#include "platform/adsdk/consent/ConsentInformation.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "support/World.h"

namespace {

using engine::ads::SandboxSettings;
using engine::consent::ConsentForm;
using engine::consent::ConsentInformation;
using engine::consent::ConsentRequestParameters;
using engine::consent::ConsentService;
using engine::consent::ConsentStatus;
using engine::consent::DebugGeography;
using engine::consent::FormError;
using testing::ElementsAre;
using testing_support::World;
using Answer = SandboxSettings::Consent::FormAnswer;

class Consent : public testing::Test {
 protected:
  // A short delay, six frames at the default step, keeps the update's result apart from the call
  // that asked for it.
  Consent() { service.settings().updateLatency = 0.1; }

  // Update, then (if it succeeded) the form; "update: ok" / "update: <message>", "form: ...".
  void Gather(ConsentRequestParameters params = {}) {
    // The form is requested from inside the update's callback, because asking for it before an
    // update has finished is refused. A failed update ends the chain, so it leaves one entry and
    // no form step.
    ConsentInformation::Update(params, [this](std::optional<FormError> e) {
      steps.push_back("update: " + (e ? e->message : std::string("ok")));
      if (e) return;
      ConsentForm::LoadAndShowConsentFormIfRequired([this](std::optional<FormError> fe) {
        steps.push_back("form: " + (fe ? fe->message : std::string("ok")));
      });
    });
  }

  World w;
  ConsentService& service = ConsentService::Get();
  std::vector<std::string> steps;
};

// What a full gathering (update, then the form if required) leaves, by the remembered status
// and whether the user must be asked.
struct GatherCase {
  // The remembered status is what an earlier run left. The two canRequest values are read before
  // the update and after the whole flow.
  const char* name;
  ConsentStatus remembered;
  bool required;
  Answer answer;
  ConsentStatus after;
  bool canRequestBefore;
  bool canRequestAfter;
};

void PrintTo(const GatherCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the fixture with the parameter interface, so the cases can use Gather and the step list.
class ConsentGather : public Consent, public testing::WithParamInterface<GatherCase> {};

TEST_P(ConsentGather, EndsInTheExpectedStatus) {
  const GatherCase& c = GetParam();
  // Works on a copy of the settings and applies it in one go, which keeps the latency chosen by
  // the fixture.
  auto s = service.settings();
  s.status = c.remembered;
  s.required = c.required;
  s.form = c.answer;
  service.Configure(s);
  // Checked before any update: a remembered Obtained allows ads straight away, while Unknown and
  // Required do not.
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.remembered);
  EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequestBefore);
  Gather();
  w.RunRealtime(1);
  EXPECT_THAT(steps, ElementsAre("update: ok", "form: ok"));
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.after);
  EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequestAfter);
}

// The form step reports ok even when no form is needed, as in NotRequired and ObtainedEarlier.
// Declining also ends in Obtained, because the status says that the user has answered, not what
// the answer was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentGather,
    testing::Values(GatherCase{"NotRequired", ConsentStatus::Unknown, false, Answer::Accept,
                               ConsentStatus::NotRequired, false, true},
                    GatherCase{"FirstRunAccepts", ConsentStatus::Unknown, true, Answer::Accept,
                               ConsentStatus::Obtained, false, true},
                    GatherCase{"FirstRunDeclines", ConsentStatus::Unknown, true, Answer::Decline,
                               ConsentStatus::Obtained, false, true},
                    GatherCase{"ObtainedEarlier", ConsentStatus::Obtained, true, Answer::Accept,
                               ConsentStatus::Obtained, true, true},
                    GatherCase{"RequiredAgain", ConsentStatus::Required, true, Answer::Accept,
                               ConsentStatus::Obtained, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consent, HeadlessFormAnswersInTheNextFrameAfterTheUpdate) {
  service.settings().required = true;
  Gather();
  // The sixth frame delivers the update and requests the form, whose answer comes only in the
  // seventh. In between, the status can be seen as Required.
  w.Frames(6);  // the update takes 0.1 s
  EXPECT_THAT(steps, ElementsAre("update: ok"));
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
  w.Frames(1);
  EXPECT_THAT(steps, ElementsAre("update: ok", "form: ok"));
  EXPECT_EQ(service.userConsent(), true);
}

TEST_F(Consent, DialogWaitsForThePlayersAnswer) {
  service.settings().required = true;
  service.settings().form = Answer::Dialog;
  Gather();
  // Far longer than the update needs, so the missing form step shows that the dialog waits for an
  // answer and not for time.
  w.RunRealtime(5);
  EXPECT_TRUE(service.FormShowing());
  EXPECT_THAT(steps, ElementsAre("update: ok"));
  // Answering closes the form at once, but the callback is delivered in the next frame. The
  // refusal is kept in userConsent, while the status becomes Obtained all the same.
  service.AnswerConsentForm(false);
  EXPECT_FALSE(service.FormShowing());
  w.Frames(1);
  EXPECT_THAT(steps, ElementsAre("update: ok", "form: ok"));
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(service.userConsent(), false);
}

TEST_F(Consent, ErrorsFromTheSettings) {
  service.settings().updateError = FormError{FormError::kNetworkError, "Offline."};
  Gather();
  w.RunRealtime(1);
  // Cleared so that the second round gets past the update and reaches the form's own error.
  service.settings().updateError.reset();
  service.settings().required = true;
  service.settings().formError = FormError{FormError::kInternalError, "Form failed."};
  Gather();
  w.RunRealtime(1);
  EXPECT_THAT(steps, ElementsAre("update: Offline.", "update: ok", "form: Form failed."));
  // A form that fails leaves the question open, so the status stays Required.
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(Consent, FormBeforeAnUpdateOrWhileOneShowsIsRefused) {
  std::vector<int> codes;
  // Records 0 for success, which sets a finished form apart from the refused calls.
  auto record = [&](std::optional<FormError> e) { codes.push_back(e ? e->errorCode : 0); };
  ConsentForm::LoadAndShowConsentFormIfRequired(record);
  service.settings().required = true;
  service.settings().form = Answer::Dialog;
  ConsentInformation::Update({}, [](auto) {});
  w.RunRealtime(1);
  ConsentForm::LoadAndShowConsentFormIfRequired(record);
  // The call before opened the dialog, so this one is refused. Its code arrives while the dialog's
  // own callback is still waiting, which is why the list holds two refusals here and gets its 0
  // only after the answer.
  ConsentForm::LoadAndShowConsentFormIfRequired(record);
  w.Frames(1);
  EXPECT_THAT(codes, ElementsAre(FormError::kInvalidOperation, FormError::kInvalidOperation));
  service.AnswerConsentForm(true);
  w.Frames(1);
  EXPECT_THAT(codes, ElementsAre(FormError::kInvalidOperation, FormError::kInvalidOperation, 0));
}

TEST_F(Consent, DebugGeographyOverridesTheRegion) {
  ConsentRequestParameters eea;
  eea.consentDebugSettings.debugGeography = DebugGeography::EEA;
  // The settings do not mark consent as required, so the requirement comes from the debug region
  // alone. The dialog holds the flow at Required; an automatic answer would already have moved it
  // to Obtained.
  service.settings().form = Answer::Dialog;
  Gather(eea);
  w.RunRealtime(1);
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
  EXPECT_TRUE(service.FormShowing());
}

TEST_F(Consent, ResetForgetsTheStatus) {
  Gather();
  w.RunRealtime(1);
  // Without permission at this point, finding none after the reset would prove nothing.
  ASSERT_TRUE(ConsentInformation::CanRequestAds());
  ConsentInformation::Reset();
  EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

}  // namespace
