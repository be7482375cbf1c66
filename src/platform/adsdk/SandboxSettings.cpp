/*
 * Turns JSON text into a SandboxSettings and hands the result to the engine's systems. LoadFile
 * reads the text and passes it to FromJson, whose Read helpers each fill one part through Section,
 * which pairs a JSON object with the shared reader. Keys that are not given leave the defaults in
 * place, so a file need list only what it changes. A std::runtime_error on the way leaves as
 * std::invalid_argument, and no half-read object gets out. Nothing reaches the engine until
 * ApplyTo is called.
 */
#include "platform/adsdk/SandboxSettings.h"

#include <initializer_list>
#include <stdexcept>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/QuotedText.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonPlace.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonValue.h"

namespace engine::ads {
namespace {

using scene_io::JsonReader;
using scene_io::JsonValue;

// One JSON object of the file: its keys checked against the ones its part knows (a typo is a
// fault, not a silent default), each value read only when given, its place in every fault.
class Section {
 public:
  // The keys are checked before any value is read, so an unknown key is reported ahead of a bad
  // value in the same object. The section keeps only a reference to the reader and must not
  // outlive it.
  Section(JsonReader& read, JsonValue j, const char* what,
          std::initializer_list<std::string_view> keys)
      : read_(read), j_(j) {
    read_.AllowKeys(j_, keys, what);
  }

  JsonValue Find(const char* key) const { return j_.Find(key); }
  JsonReader& read() const { return read_; }

  void Number(const char* key, double& out, double lo, double hi) const {
    // A missing key leaves out as it was, which is how defaults survive; a value that is present
    // goes to the reader, which checks it against lo and hi. The other readers below follow the
    // same pattern.
    if (const JsonValue v = Find(key); v.valid())
      out = read_.At(key, [&] { return read_.Number(v, lo, hi); });
  }
  void Bool(const char* key, bool& out) const {
    if (const JsonValue v = Find(key); v.valid())
      out = read_.At(key, [&] { return read_.Bool(v); });
  }
  void String(const char* key, std::string& out) const {
    if (const JsonValue v = Find(key); v.valid())
      out = read_.At(key, [&] { return read_.String(v); });
  }
  // Takes only a lower bound; the upper one is the range of the type.
  void Int64(const char* key, std::int64_t& out, std::int64_t lo) const {
    if (const JsonValue v = Find(key); v.valid())
      out = read_.At(key, [&] { return read_.Int64(v, lo); });
  }
  void Int(const char* key, int& out) const {
    if (const JsonValue v = Find(key); v.valid()) out = read_.At(key, [&] { return read_.Int(v); });
  }
  // Maps a name in the file to its enumerator; names lists each accepted spelling.
  template <class E>
  void Choice(const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) const {
    if (const JsonValue v = Find(key); v.valid())
      out = read_.At(key, [&] { return read_.Choice(v, names); });
  }
  // The object at `key`, when given, read by `read(Section&)` with the keys it knows.
  template <class Read>
  void Part(const char* key, const char* what, std::initializer_list<std::string_view> keys,
            Read read) const {
    if (const JsonValue v = Find(key); v.valid())
      read_.At(key, [&] {
        // Built inside At, so a fault in the object's keys carries the place of this object too.
        Section s(read_, v, what, keys);
        read(s);
      });
  }

 private:
  JsonReader& read_;
  JsonValue j_;
};

// An error object: { "code": 2, "message": "...", "domain": "..." }, or null for none.
template <class Error, class Fill>
void ReadError(const Section& s, const char* key, std::optional<Error>& out,
               std::initializer_list<std::string_view> keys, Fill fill) {
  // Null and missing differ: null removes an error that was set by default, while a missing key
  // leaves it alone.
  if (const JsonValue v = s.Find(key); v.valid() && v.is_null()) {
    out.reset();
    return;
  }
  s.Part(key, "an error", keys, [&](const Section& e) {
    // Starts from a fresh Error, not from the one in out: {"code": 3} gives code 3 with the type's
    // default message, even if out held another message. out is assigned only after fill has
    // finished.
    Error err{};
    fill(e, err);
    out = err;
  });
}

// Reads one ad format over the defaults in f. Banners and full-screen formats share the reading
// code and differ in the keys they accept.
void ReadFormat(const Section& root, const char* key, SandboxSettings::Format& f, bool fullScreen) {
  auto readFormat = [&](const Section& s) {
    JsonReader& read = s.read();
    s.Number("fillRate", f.fillRate, 0, 1);
    // Latency takes two forms: [0.5, 2] sets loadLatency to 0.5 and loadLatencyMax to 2, while a
    // plain number or a missing key goes to the branch below, which never touches loadLatencyMax.
    if (const JsonValue range = s.Find("latency"); range.valid() && range.is_array()) {
      read.At("latency", [&] {
        if (range.size() != 2)
          read.Fail("expected a number or a range [min, max], got " + range.Dump());
        const double lo = read.AtIndex(0, [&] { return read.Finite(*range.begin()); });
        // Steps a fresh iterator to the second element, which exists because the size was checked
        // first.
        const double hi = read.AtIndex(1, [&] { return read.Finite(*++range.begin()); });
        // The bounds are checked as a pair, so [2, 0.5] fails although each number alone would
        // pass. Equal ends such as [1, 1] are accepted.
        if (lo < 0 || hi < lo || hi > 1e6)
          read.Fail(range.Dump() +
                    " is out of range: a range [min, max] has 0 <= min <= max <= 1e+06");
        f.loadLatency = lo;
        f.loadLatencyMax = hi;
      });
    } else {
      s.Number("latency", f.loadLatency, 0, 1e6);
    }
    s.Number("stallRate", f.stallRate, 0, 1);
    s.Int("failFirst", f.failFirst);
    // Section::Int takes no bounds, so the lower one is checked after the read. At is entered
    // again so that the message still names the key.
    if (f.failFirst < 0)
      read.At("failFirst", [&] {
        read.Fail(s.Find("failFirst").Dump() + " is out of range: it must be at least 0");
      });
    s.Number("failureRate", f.failureRate, 0, 1);
    s.Number("expiresAfter", f.expiresAfter, 0, 1e6);
    s.Number("refreshSeconds", f.refreshSeconds, 0, 1e6);
    auto adError = [](const Section& e, AdError& err) {
      e.Int("code", err.code);
      e.String("message", err.message);
      e.String("domain", err.domain);
    };
    // Both errors share the adError filler. For a banner, showError finds nothing here, because
    // its key list does not admit that key.
    ReadError(s, "loadError", f.loadError, {"code", "message", "domain"}, adError);
    ReadError(s, "showError", f.showError, {"code", "message", "domain"}, adError);
    s.Number("openSeconds", f.openSeconds, 0, 1e6);
    s.Part("revenue", "a revenue", {"currencyCode", "valueMicros", "precision"},
           [&](const Section& r) {
             r.String("currencyCode", f.revenue.currencyCode);
             // Micros are millionths of the currency unit, so 300 means 0.0003; a negative amount
             // is refused.
             r.Int64("valueMicros", f.revenue.valueMicros, 0);
             using P = AdValue::Precision;
             r.Choice("precision", f.revenue.precision,
                      {{"unknown", P::Unknown},
                       {"estimated", P::Estimated},
                       {"publisherProvided", P::PublisherProvided},
                       {"precise", P::Precise}});
           });
  };
  // The key lists decide what each kind may set: refreshSeconds belongs to banners, while
  // showError, openSeconds and expiresAfter belong to full-screen formats. A new setting must be
  // added both to readFormat and to each list that should accept it, or the key is refused.
  if (fullScreen)
    root.Part(key, "a full-screen format",
              {"fillRate", "latency", "stallRate", "failFirst", "failureRate", "loadError",
               "showError", "revenue", "openSeconds", "expiresAfter"},
              readFormat);
  else
    root.Part(key, "a banner",
              {"fillRate", "latency", "stallRate", "failFirst", "failureRate", "loadError",
               "revenue", "refreshSeconds"},
              readFormat);
}

void ReadInitialization(const Section& root, SandboxSettings::Initialization& init) {
  root.Part("initialization", "the initialization", {"latency", "fails", "adapters"},
            [&](const Section& s) {
              JsonReader& read = s.read();
              s.Number("latency", init.latency, 0, 1e6);
              s.Bool("fails", init.fails);
              const JsonValue list = s.Find("adapters");
              // Without a list the default adapters stay; the latency and fails values above have
              // been read by then.
              if (!list.valid()) return;
              read.At("adapters", [&] {
                read.Array(list, "a list of adapters");
                // A given list replaces the defaults instead of adding to them, so an empty list
                // leaves no adapters.
                init.adapters.clear();
                std::size_t i = 0;
                for (JsonValue item : list) {
                  // The index goes into the place of a fault, counted from 0.
                  read.AtIndex(i++, [&] {
                    const Section a(read, item, "an adapter",
                                    {"name", "ready", "description", "latency"});
                    SandboxSettings::Adapter adapter;
                    a.String("name", adapter.name);
                    // Catches both a missing name and an empty one, since a missing key leaves the
                    // string as it was.
                    if (adapter.name.empty()) read.Fail("missing: every adapter needs a name");
                    a.Bool("ready", adapter.ready);
                    a.String("description", adapter.description);
                    a.Number("latency", adapter.latency, 0, 1e6);
                    init.adapters.push_back(adapter);
                  });
                }
              });
            });
}

// Fills the consent part key by key. The keys are independent here: no combination, such as a
// status with a contrary required flag, is checked.
void ReadConsent(const Section& root, SandboxSettings::Consent& c) {
  root.Part("consent", "the consent",
            {"status", "required", "updateLatency", "updateError", "formError", "form", "reset"},
            [&](const Section& s) {
              s.Bool("reset", c.reset);
              using CS = consent::ConsentStatus;
              s.Choice("status", c.status,
                       {{"unknown", CS::Unknown},
                        {"notRequired", CS::NotRequired},
                        {"required", CS::Required},
                        {"obtained", CS::Obtained}});
              s.Bool("required", c.required);
              s.Number("updateLatency", c.updateLatency, 0, 1e6);
              auto formError = [](const Section& e, consent::FormError& err) {
                // The file's "code" is stored as errorCode; a FormError has no domain key, unlike
                // an ad error.
                e.Int("code", err.errorCode);
                e.String("message", err.message);
              };
              ReadError(s, "updateError", c.updateError, {"code", "message"}, formError);
              ReadError(s, "formError", c.formError, {"code", "message"}, formError);
              using A = SandboxSettings::Consent::FormAnswer;
              s.Choice("form", c.form,
                       {{"accept", A::Accept}, {"decline", A::Decline}, {"dialog", A::Dialog}});
            });
}

// Reads a list at the top level, so it goes through the reader directly instead of Section::Part,
// which expects an object.
void ReadAppState(const Section& root, std::vector<SandboxSettings::AppStateEvent>& out) {
  const JsonValue list = root.Find("appState");
  if (!list.valid()) return;
  JsonReader& read = root.read();
  read.At("appState", [&] {
    read.Array(list, "a list of {\"at\": seconds, \"state\": \"background\"}");
    std::size_t i = 0;
    for (JsonValue item : list) {
      read.AtIndex(i++, [&] {
        const Section e(read, item, "an app state event", {"at", "state"});
        SandboxSettings::AppStateEvent event;
        e.Number("at", event.at, 0, 1e9);
        e.Choice("state", event.state,
                 {{"background", AppState::Background}, {"foreground", AppState::Foreground}});
        // Events are appended in file order; they are not sorted by their time here.
        out.push_back(event);
      });
    }
  });
}

void ReadAnalytics(const Section& root, analytics::AnalyticsSettings& a) {
  root.Part("analytics", "the analytics", {"dependencyStatus", "latency"}, [&](const Section& s) {
    JsonReader& read = s.read();
    if (const JsonValue v = s.Find("dependencyStatus"); v.valid()) {
      read.At("dependencyStatus", [&] {
        // A value that is not a string becomes nullopt, so it fails with the same message as an
        // unknown status name.
        const auto status = v.is_string()
                                ? analytics::DependencyStatusFromString(std::string(v.str()))
                                : std::nullopt;
        if (!status)
          read.Fail("expected a status name such as Available or UnavailableOther, got " +
                    v.Dump());
        a.dependencyStatus = *status;
      });
    }
    s.Number("latency", a.checkLatency, 0, 1e6);
  });
}

// Sets the amount alone; currency and precision keep the defaults of AdValue.
AdValue Revenue(std::int64_t micros) {
  AdValue v;
  v.valueMicros = micros;
  return v;
}

}  // namespace

// These amounts hold until a file's revenue part overrides them; 12000 micros for a rewarded ad is
// 0.012 dollars.
SandboxSettings::SandboxSettings() {
  // A plausible spread of test revenue per impression, in micros of a dollar.
  banner.revenue = Revenue(300);
  interstitial.revenue = Revenue(6000);
  rewarded.revenue = Revenue(12000);
  rewardedInterstitial.revenue = Revenue(9000);
  appOpen.revenue = Revenue(4000);
}

SandboxSettings::Format& SandboxSettings::format(AdFormat f) {
  // Goes through the const overload so that the switch exists once. Casting the const away is
  // allowed because this object is not const here.
  return const_cast<Format&>(static_cast<const SandboxSettings&>(*this).format(f));
}

const SandboxSettings::Format& SandboxSettings::format(AdFormat f) const {
  switch (f) {
    case AdFormat::Banner:
      return banner;
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::RewardedInterstitial:
      return rewardedInterstitial;
    case AdFormat::AppOpen:
      return appOpen;
  }
  // Reached only for a value that matches none of the cases; the banner settings stand in, so a
  // reference is always returned.
  return banner;
}

SandboxSettings SandboxSettings::FromJson(const std::string& text, const std::string& source) {
  try {
    const scene_io::JsonDoc doc = scene_io::JsonDoc::Parse(text, source);
    scene_io::JsonPlace at(source);
    JsonReader read(at);
    SandboxSettings out;
    const Section root(
        read, doc.root(), "a settings file",
        {"seed", "initialization", "banner", "interstitial", "rewarded", "rewardedInterstitial",
         "appOpen", "reward", "consent", "appState", "analytics"});
    std::int64_t seed = 0;
    root.Int64("seed", seed, 0);
    // The default seed is replaced only when the file gives one, so an explicit 0 differs from no
    // seed. The lower bound of 0 means the cast to unsigned cannot change the value.
    if (root.Find("seed").valid()) out.seed = static_cast<std::uint64_t>(seed);
    ReadInitialization(root, out.initialization);
    ReadFormat(root, "banner", out.banner, false);
    ReadFormat(root, "interstitial", out.interstitial, true);
    ReadFormat(root, "rewarded", out.rewarded, true);
    ReadFormat(root, "rewardedInterstitial", out.rewardedInterstitial, true);
    ReadFormat(root, "appOpen", out.appOpen, true);
    // Here earned sits beside type and amount in the file, but in the settings the last two belong
    // to the nested Reward.
    root.Part("reward", "the reward", {"earned", "type", "amount"}, [&](const Section& r) {
      r.Bool("earned", out.reward.earned);
      r.String("type", out.reward.reward.type);
      r.Number("amount", out.reward.reward.amount, 0, 1e12);
    });
    ReadConsent(root, out.consent);
    ReadAppState(root, out.appState);
    ReadAnalytics(root, out.analytics);
    return out;
  } catch (const std::runtime_error& e) {
    // Gives callers one exception type to catch. The message is passed on unchanged, and out is
    // discarded with everything read so far.
    throw std::invalid_argument(e.what());
  }
}

SandboxSettings SandboxSettings::LoadFile(const std::string& path) {
  // The read is capped at kSettingsLimit; a failure to read ends in the same exception type as a
  // fault in the content.
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kSettingsLimit);
  if (!read.ok()) throw std::invalid_argument(path + ": cannot be read: " + read.why);
  // The path doubles as the source name for parsing.
  return FromJson(read.text, path);
}

// A system the engine does not have is skipped, so an engine with only some of the three services
// can still be configured.
void SandboxSettings::ApplyTo(Engine& engine) const {
  if (auto* network = engine.GetSystem<AdNetwork>()) network->Configure(*this);
  if (auto* service = engine.GetSystem<consent::ConsentService>()) service->Configure(consent);
  if (auto* service = engine.GetSystem<analytics::AnalyticsService>())
    service->Configure(analytics);
}

}  // namespace engine::ads
