/*
 * Checks how the sandbox settings decide whether a load is filled, refused or forced to fail, and
 * how the network records it. Outcomes are written as strings with one character per load, so
 * whole sequences of random draws can be compared. The same seed must give the same string, and a
 * forced error must leave the draws around it where they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/InterstitialAd.h"
#include "support/World.h"

namespace {

using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdRequest;
using engine::ads::InterstitialAd;
using engine::ads::SandboxSettings;
using engine::ads::TestUnitId;
using testing_support::World;

// Loads `n` interstitials one after another in a fresh world; "1" for a fill, "0" for no fill.
std::string Outcomes(const SandboxSettings& settings, int n) {
  // A new world for each call makes the draws start again from the seed, so two calls with equal
  // settings can be compared.
  World w;
  settings.ApplyTo(w.engine());
  std::string out;
  for (int i = 0; i < n; ++i) {
    InterstitialAd::Load(TestUnitId(AdFormat::Interstitial), AdRequest{},
                         [&](auto ad, std::optional<AdError> e) {
                           out += ad ? "1" : "0";
                           if (e) {
                             EXPECT_EQ(e->code, AdError::kNoFill);
                           }
                         });
  }
  // The loads are all started before any frame runs, so they wait side by side and one latency
  // plus a small margin covers them all.
  w.RunRealtime(settings.interstitial.loadLatency + 0.1);
  return out;
}

SandboxSettings HalfFill(std::uint64_t seed) {
  SandboxSettings s;
  s.seed = seed;
  s.interstitial.fillRate = 0.5;
  s.interstitial.loadLatency = 0.25;
  return s;
}

TEST(LoadOutcome, FillRateDrawIsDeterministicForASeed) {
  const std::string a = Outcomes(HalfFill(42), 40);
  EXPECT_EQ(a, Outcomes(HalfFill(42), 40));
  // With 40 draws at half fill, two seeds have next to no chance of giving the same string.
  EXPECT_NE(a, Outcomes(HalfFill(43), 40));
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

TEST(LoadOutcome, FillRateZeroAndOne) {
  SandboxSettings s = HalfFill(5);
  s.interstitial.fillRate = 0;
  EXPECT_EQ(Outcomes(s, 10), std::string(10, '0'));
  s.interstitial.fillRate = 1;
  EXPECT_EQ(Outcomes(s, 10), std::string(10, '1'));
}

TEST(LoadOutcome, ForcedErrorWinsAndDoesNotShiftLaterDraws) {
  World w;
  HalfFill(42).ApplyTo(w.engine());
  AdNetwork& net = AdNetwork::Get();
  std::string out;
  auto load = [&] {
    InterstitialAd::Load(
        TestUnitId(AdFormat::Interstitial), AdRequest{},
        [&](auto ad, std::optional<AdError> e) { out += ad ? "1" : (e->code == 9 ? "F" : "0"); });
  };
  load();
  // The error is set for one load and cleared before any frame runs, yet that load still fails, so
  // the outcome is fixed when Load is called and not when it completes.
  net.settings().interstitial.loadError = AdError{9, "Forced."};
  load();
  net.settings().interstitial.loadError.reset();
  for (int i = 0; i < 8; ++i) load();
  w.RunRealtime(0.5);
  const std::string plain = Outcomes(HalfFill(42), 10);
  EXPECT_EQ(out[1], 'F');
  // Cuts the forced load at index 1 out of both strings and compares the other nine. They match
  // only if the forced load used up its draw; otherwise out[2] would hold the result plain has at
  // index 1.
  EXPECT_EQ(out.substr(0, 1) + out.substr(2), plain.substr(0, 1) + plain.substr(2));
}

TEST(LoadOutcome, RequestsAreRecordedWithTheirOutcome) {
  World w;
  AdNetwork& net = AdNetwork::Get();
  std::optional<AdError> error;
  // A blank unit id is refused, but the request is still recorded with its extras and its error,
  // and it counts as a load of its format.
  InterstitialAd::Load("  ", AdRequest{}.AddExtra("k", "v"),
                       [&](auto, std::optional<AdError> e) { error = e; });
  w.RunRealtime(2);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, AdError::kInvalidRequest);
  ASSERT_EQ(net.loadRequests().size(), 1u);
  const auto& r = net.loadRequests()[0];
  EXPECT_EQ(r.format, AdFormat::Interstitial);
  EXPECT_EQ(r.request.extras.at("k"), "v");
  EXPECT_EQ(r.error, error);
  EXPECT_EQ(net.LoadCount(AdFormat::Interstitial), 1);
  EXPECT_EQ(net.LoadCount(AdFormat::Banner), 0);
}

}  // namespace
