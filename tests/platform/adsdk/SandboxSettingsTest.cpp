/*
 * Checks how sandbox settings are read from JSON text and from files, how faults are reported, and
 * how the result reaches the running services. FromJson parses text, LoadFile adds the checks on
 * the file itself, and ApplyTo hands the finished settings to the ad network, consent and
 * analytics. Each fault tested is a std::invalid_argument whose message starts with or contains
 * the source's name, so the tests look at the text as well as the type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/adsdk/consent/ConsentInformation.h"
#include "platform/analytics/AnalyticsService.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using engine::ads::AdValue;
using engine::ads::SandboxSettings;
using testing::HasSubstr;

TEST(SandboxSettingsFile, ReadsEverySection) {
  const auto s = SandboxSettings::FromJson(R"({
    "seed": 99,
    "initialization": { "latency": 2, "fails": true,
                        "adapters": [ { "name": "x", "ready": false, "description": "d" } ] },
    "banner": { "fillRate": 0.25, "latency": 0.1,
                "revenue": { "currencyCode": "JPY", "valueMicros": 3000000000,
                             "precision": "precise" } },
    "interstitial": { "loadError": { "code": 2, "message": "Network error." },
                      "showError": { "code": 0, "message": "Internal." }, "openSeconds": 8 },
    "rewarded": { "loadError": null },
    "reward": { "earned": false, "type": "gems", "amount": 5 },
    "consent": { "status": "obtained", "required": true, "form": "dialog",
                 "formError": { "code": 1, "message": "Form failed." } },
    "analytics": { "dependencyStatus": "UnavailableMissing", "latency": 0.3 } })");
  EXPECT_EQ(s.seed, 99u);
  EXPECT_TRUE(s.initialization.fails);
  // Stops the test here if the list is empty, since the next line indexes into it.
  ASSERT_EQ(s.initialization.adapters.size(), 1u);
  EXPECT_FALSE(s.initialization.adapters[0].ready);
  EXPECT_EQ(s.banner.fillRate, 0.25);
  // 3,000,000,000 is above the signed 32-bit limit of 2,147,483,647, so the amount has to be read
  // as a 64-bit number.
  EXPECT_EQ(s.banner.revenue.valueMicros, 3'000'000'000);
  EXPECT_EQ(s.banner.revenue.currencyCode, "JPY");
  EXPECT_EQ(s.banner.revenue.precision, AdValue::Precision::Precise);
  EXPECT_EQ(s.interstitial.loadError->message, "Network error.");
  // This error has code 0 in the JSON. It is the presence of the object that sets an error, not a
  // code other than zero.
  EXPECT_EQ(s.interstitial.showError->message, "Internal.");
  EXPECT_EQ(s.interstitial.openSeconds, 8);
  // An explicit null means no forced error, the same as leaving the key out.
  EXPECT_FALSE(s.rewarded.loadError);
  EXPECT_EQ(s.rewardedInterstitial.fillRate, 1.0);  // untouched sections keep their defaults
  EXPECT_FALSE(s.reward.earned);
  EXPECT_EQ(s.reward.reward.type, "gems");
  EXPECT_EQ(s.consent.status, engine::consent::ConsentStatus::Obtained);
  EXPECT_EQ(s.consent.form, SandboxSettings::Consent::FormAnswer::Dialog);
  EXPECT_EQ(s.consent.formError->message, "Form failed.");
  EXPECT_EQ(s.analytics.dependencyStatus, engine::analytics::DependencyStatus::UnavailableMissing);
  // The key is called latency in the JSON but checkLatency in the struct.
  EXPECT_EQ(s.analytics.checkLatency, 0.3);
}

// Faults name the key and what is wrong with it.
struct BadFile {
  const char* json;
  // Only a part of the expected message, so a case can stop before a long list of allowed keys or
  // values.
  const char* complaint;
};

TEST(SandboxSettingsFile, RejectsFaultsByName) {
  // Keys are matched with their case, so fillrate is unknown although fillRate exists, and
  // openSeconds is valid for an interstitial but not for a banner. Nested faults give the full
  // path, with an index for list entries. The last text breaks off after nine characters, which
  // puts its parse error at column 10.
  const BadFile cases[] = {
      {R"({"banner": {"fillrate": 1}})", "banner: unknown key \"fillrate\" (a banner has fillRate"},
      {R"({"banner": {"openSeconds": 3}})", "banner: unknown key \"openSeconds\""},
      {R"({"interstitial": {"fillRate": 1.5}})",
       "interstitial.fillRate: 1.5 is out of range: it must be between 0 and 1"},
      {R"({"appOpen": {"latency": -1}})",
       "appOpen.latency: -1 is out of range: it must be between"},
      {R"({"banner": {"revenue": {"valueMicros": 1.5}}})",
       "banner.revenue.valueMicros: expected a whole number, got 1.5"},
      {R"({"banner": {"revenue": {"valueMicros": -3}}})",
       "banner.revenue.valueMicros: -3 is out of range: it must be at least 0"},
      {R"({"consent": {"status": "maybe"}})",
       "consent.status: expected one of unknown, notRequired"},
      {R"({"analytics": {"dependencyStatus": "fine"}})",
       "analytics.dependencyStatus: expected a status name"},
      {R"({"initialization": {"adapters": [{"ready": true}]}})",
       "initialization.adapters[0]: missing: every adapter needs a name"},
      {R"([1, 2])", "expected an object (a settings file), got [1,2]"},
      {R"({"seed": )", "parse error at line 1, column 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Caught by hand instead of with EXPECT_THROW because the message has to be examined. An input
    // that is accepted reaches ADD_FAILURE, and an exception of another type escapes and fails the
    // test.
    try {
      // The second argument is the name put in front of each message, so text that never was a
      // file can still be traced to its source.
      SandboxSettings::FromJson(c.json, "cfg.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr("cfg.json: "));
      EXPECT_THAT(e.what(), HasSubstr(c.complaint));
    }
  }
}

TEST(SandboxSettingsFile, LoadFileNamesAMissingFile) {
  // The inner catch checks the message and then throws again, so that EXPECT_THROW can still see
  // the exception and check its type.
  EXPECT_THROW(
      {
        try {
          SandboxSettings::LoadFile("/nonexistent/ads.json");
        } catch (const std::invalid_argument& e) {
          EXPECT_THAT(e.what(), HasSubstr("/nonexistent/ads.json"));
          throw;
        }
      },
      std::invalid_argument);
}

// Every fault of the file is one line naming it: a number beyond a double, a directory, a FIFO
// (which would block), a link to /dev/zero (which would fill the memory), a file over 1 MiB.
TEST(SandboxSettingsFile, LoadFileNamesTheFileInEveryFault) {
  const testing_support::TempContentDir temp;
  // A directory of its own below the temporary one, so each case can wipe it completely without
  // touching the rest.
  const std::string dir = temp.path() + "/faults";
  const std::string path = dir + "/ads.json";
  // Each make puts a different kind of thing at the same path. In the 2 MiB case (2 << 20 is
  // 2,097,152 spaces) the text is valid JSON, so only its size can be the reason for refusal. The
  // huge key stays below the size limit and tests that the message shortens it.
  const struct {
    const char* what;
    std::function<void()> make;
    const char* complaint;
  } cases[] = {
      {"1e400", [&] { std::ofstream(path) << R"({"banner": {"latency": 1e400}})"; },
       "number overflow parsing '1e400'"},
      {"directory", [&] { std::filesystem::create_directories(path); },
       "cannot be read: it is a directory, not a file"},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "cannot be read: it is not a regular file"},
      {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); },
       "cannot be read: it is not a regular file"},
      {"2 MiB file", [&] { std::ofstream(path) << R"({"seed": 1})" << std::string(2 << 20, ' '); },
       "cannot be read: it is larger than 1 MiB"},
      {"huge unknown key",
       [&] { std::ofstream(path) << R"({")" << std::string(100000, 'k') << R"(": 1})"; },
       "kkk...\" (100000 characters) (a settings file has seed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a file, a directory, a FIFO or a link at the path.
    // remove_all clears any of these, and for a link it removes the link and not its target.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.make();
    try {
      SandboxSettings::LoadFile(path);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), testing::StartsWith(path + ": "));
      EXPECT_THAT(e.what(), HasSubstr(c.complaint));
      // Keeps the message short even for the key of 100,000 characters. The path is left out of
      // the count because the temporary directory's length varies.
      EXPECT_LT(std::string(e.what()).size() - path.size(), 400u) << "beside the file's name";
    }
  }
}

TEST(SandboxSettingsFile, LoadFileReadsTheFile) {
  const testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/sandbox_settings_test.json";
  // The stream is a temporary that ends with this statement, so the text is written out and the
  // file closed before LoadFile opens it.
  std::ofstream(path) << R"({"seed": 3, "banner": {"fillRate": 0}})";
  const auto s = SandboxSettings::LoadFile(path);
  EXPECT_EQ(s.seed, 3u);
  EXPECT_EQ(s.banner.fillRate, 0);
}

// One settings object feeds three separate services, and each is asked through its own interface,
// so a service that ApplyTo left out would show up here.
TEST(SandboxSettingsFile, ApplyToReachesTheThreeServices) {
  testing_support::World w;
  const auto s = SandboxSettings::FromJson(R"({
    "interstitial": { "fillRate": 0.5 },
    "consent": { "status": "obtained" },
    "analytics": { "dependencyStatus": "UnavailableOther" } })");
  s.ApplyTo(w.engine());
  EXPECT_EQ(engine::ads::AdNetwork::Get().settings().interstitial.fillRate, 0.5);
  // Follows from the obtained status in the JSON; no consent form is shown in this test.
  EXPECT_TRUE(engine::consent::ConsentInformation::CanRequestAds());
  EXPECT_EQ(engine::analytics::AnalyticsService::Get().settings().dependencyStatus,
            engine::analytics::DependencyStatus::UnavailableOther);
}

}  // namespace
