#include "platform/adsdk/SandboxSettings.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/QuotedText.h"

namespace engine::ads {
namespace {

using nlohmann::json;

// Reads one JSON object of the file, naming the key path in every complaint.
class Section {
 public:
  Section(const json& j, std::string path, const std::string& source)
      : j_(j), path_(std::move(path)), source_(source) {
    if (!j_.is_object()) Fail(path_, "must be an object");
  }

  // Every key of the object must be one of these (typos are faults, not silent defaults).
  void Allow(std::initializer_list<const char*> keys) const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) Fail(Key(MessageText(it.key(), kQuotedTextLimit)), "is not a known setting");
    }
  }

  bool Has(const char* key) const { return j_.contains(key); }
  const json& At(const char* key) const { return j_.at(key); }
  std::string Key(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  void Number(const char* key, double& out, double lo, double hi) const {
    if (!Has(key)) return;
    const json& v = At(key);
    if (!v.is_number()) Fail(Key(key), "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      Fail(Key(key), "must be between " + Text(lo) + " and " + Text(hi));
    out = d;
  }
  void Bool(const char* key, bool& out) const {
    if (!Has(key)) return;
    if (!At(key).is_boolean()) Fail(Key(key), "must be true or false");
    out = At(key).get<bool>();
  }
  void String(const char* key, std::string& out) const {
    if (!Has(key)) return;
    if (!At(key).is_string()) Fail(Key(key), "must be a text");
    out = At(key).get<std::string>();
  }
  void Int64(const char* key, std::int64_t& out, std::int64_t lo) const {
    if (!Has(key)) return;
    const json& v = At(key);
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Fail(Key(key), "is too large");
    if (!v.is_number_integer()) Fail(Key(key), "must be a whole number");
    if (v.get<std::int64_t>() < lo) Fail(Key(key), "must be at least " + std::to_string(lo));
    out = v.get<std::int64_t>();
  }
  void Int(const char* key, int& out) const {
    std::int64_t v = out;
    Int64(key, v, std::numeric_limits<int>::min());
    if (v > std::numeric_limits<int>::max()) Fail(Key(key), "is too large");
    out = static_cast<int>(v);
  }
  template <class E>
  void Choice(const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) const {
    if (!Has(key)) return;
    std::string allowed;
    if (At(key).is_string()) {
      const std::string s = At(key).get<std::string>();
      for (auto& [name, value] : names)
        if (s == name) {
          out = value;
          return;
        }
    }
    for (auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    Fail(Key(key), "must be one of " + allowed);
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw std::invalid_argument(source_ + ": " + (key.empty() ? "the settings" : key) + " " + what);
  }

  const std::string& source() const { return source_; }

 private:
  static std::string Text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }
  const json& j_;
  std::string path_;
  const std::string& source_;
};

// An error object: { "code": 2, "message": "...", "domain": "..." }, or null for none.
template <class Error, class Fill>
void ReadError(const Section& s, const char* key, std::optional<Error>& out, Fill fill) {
  if (!s.Has(key)) return;
  if (s.At(key).is_null()) {
    out.reset();
    return;
  }
  Section e(s.At(key), s.Key(key), s.source());
  Error err{};
  fill(e, err);
  out = err;
}

void ReadFormat(const Section& parent, const char* key, SandboxSettings::Format& f,
                bool fullScreen) {
  if (!parent.Has(key)) return;
  Section s(parent.At(key), key, parent.source());
  if (fullScreen) {
    s.Allow({"fillRate", "latency", "stallRate", "failFirst", "failureRate", "loadError",
             "showError", "revenue", "openSeconds", "expiresAfter"});
  } else {
    s.Allow({"fillRate", "latency", "stallRate", "failFirst", "failureRate", "loadError", "revenue",
             "refreshSeconds"});
  }
  s.Number("fillRate", f.fillRate, 0, 1);
  if (s.Has("latency") && s.At("latency").is_array()) {
    const json& range = s.At("latency");
    if (range.size() != 2 || !range[0].is_number() || !range[1].is_number())
      s.Fail(s.Key("latency"), "must be a number or a range [min, max]");
    const double lo = range[0].get<double>(), hi = range[1].get<double>();
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo < 0 || hi < lo || hi > 1e6)
      s.Fail(s.Key("latency"), "must be a range [min, max] with 0 <= min <= max <= 1e+06");
    f.loadLatency = lo;
    f.loadLatencyMax = hi;
  } else {
    s.Number("latency", f.loadLatency, 0, 1e6);
  }
  s.Number("stallRate", f.stallRate, 0, 1);
  s.Int("failFirst", f.failFirst);
  if (f.failFirst < 0) s.Fail(s.Key("failFirst"), "must be at least 0");
  s.Number("failureRate", f.failureRate, 0, 1);
  s.Number("expiresAfter", f.expiresAfter, 0, 1e6);
  s.Number("refreshSeconds", f.refreshSeconds, 0, 1e6);
  auto adError = [](const Section& e, AdError& err) {
    e.Allow({"code", "message", "domain"});
    e.Int("code", err.code);
    e.String("message", err.message);
    e.String("domain", err.domain);
  };
  ReadError(s, "loadError", f.loadError, adError);
  ReadError(s, "showError", f.showError, adError);
  s.Number("openSeconds", f.openSeconds, 0, 1e6);
  if (s.Has("revenue")) {
    Section r(s.At("revenue"), s.Key("revenue"), s.source());
    r.Allow({"currencyCode", "valueMicros", "precision"});
    r.String("currencyCode", f.revenue.currencyCode);
    r.Int64("valueMicros", f.revenue.valueMicros, 0);
    using P = AdValue::Precision;
    r.Choice("precision", f.revenue.precision,
             {{"unknown", P::Unknown},
              {"estimated", P::Estimated},
              {"publisherProvided", P::PublisherProvided},
              {"precise", P::Precise}});
  }
}

void ReadInitialization(const Section& root, SandboxSettings::Initialization& init) {
  if (!root.Has("initialization")) return;
  Section s(root.At("initialization"), "initialization", root.source());
  s.Allow({"latency", "fails", "adapters"});
  s.Number("latency", init.latency, 0, 1e6);
  s.Bool("fails", init.fails);
  if (!s.Has("adapters")) return;
  const json& list = s.At("adapters");
  if (!list.is_array()) s.Fail(s.Key("adapters"), "must be a list");
  init.adapters.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Section a(list[i], s.Key("adapters") + "[" + std::to_string(i) + "]", s.source());
    a.Allow({"name", "ready", "description", "latency"});
    SandboxSettings::Adapter adapter;
    a.String("name", adapter.name);
    if (adapter.name.empty()) a.Fail(a.Key("name"), "must be given");
    a.Bool("ready", adapter.ready);
    a.String("description", adapter.description);
    a.Number("latency", adapter.latency, 0, 1e6);
    init.adapters.push_back(adapter);
  }
}

void ReadConsent(const Section& root, SandboxSettings::Consent& c) {
  if (!root.Has("consent")) return;
  Section s(root.At("consent"), "consent", root.source());
  s.Allow({"status", "required", "updateLatency", "updateError", "formError", "form", "reset"});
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
    e.Allow({"code", "message"});
    e.Int("code", err.errorCode);
    e.String("message", err.message);
  };
  ReadError(s, "updateError", c.updateError, formError);
  ReadError(s, "formError", c.formError, formError);
  using A = SandboxSettings::Consent::FormAnswer;
  s.Choice("form", c.form, {{"accept", A::Accept}, {"decline", A::Decline}, {"dialog", A::Dialog}});
}

void ReadAppState(const Section& root, std::vector<SandboxSettings::AppStateEvent>& out) {
  if (!root.Has("appState")) return;
  const json& list = root.At("appState");
  if (!list.is_array()) root.Fail("appState", "must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    Section e(list[i], "appState[" + std::to_string(i) + "]", root.source());
    e.Allow({"at", "state"});
    SandboxSettings::AppStateEvent event;
    e.Number("at", event.at, 0, 1e9);
    e.Choice("state", event.state,
             {{"background", AppState::Background}, {"foreground", AppState::Foreground}});
    out.push_back(event);
  }
}

void ReadAnalytics(const Section& root, analytics::AnalyticsSettings& a) {
  if (!root.Has("analytics")) return;
  Section s(root.At("analytics"), "analytics", root.source());
  s.Allow({"dependencyStatus", "latency"});
  if (s.Has("dependencyStatus")) {
    const json& v = s.At("dependencyStatus");
    auto status =
        v.is_string() ? analytics::DependencyStatusFromString(v.get<std::string>()) : std::nullopt;
    if (!status)
      s.Fail(s.Key("dependencyStatus"),
             "must be a status name such as Available or UnavailableOther");
    a.dependencyStatus = *status;
  }
  s.Number("latency", a.checkLatency, 0, 1e6);
}

AdValue Revenue(std::int64_t micros) {
  AdValue v;
  v.valueMicros = micros;
  return v;
}

}  // namespace

SandboxSettings::SandboxSettings() {
  // A plausible spread of test revenue per impression, in micros of a dollar.
  banner.revenue = Revenue(300);
  interstitial.revenue = Revenue(6000);
  rewarded.revenue = Revenue(12000);
  rewardedInterstitial.revenue = Revenue(9000);
  appOpen.revenue = Revenue(4000);
}

SandboxSettings::Format& SandboxSettings::format(AdFormat f) {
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
  return banner;
}

SandboxSettings SandboxSettings::FromJson(const std::string& text, const std::string& source) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    // A syntax error, or a number too large for a double (1e400): nlohmann's text, without
    // its bracketed id, cut (it repeats the token it stopped at).
    std::string why = e.what();
    if (const auto close = why.find("] "); why.starts_with("[") && close != std::string::npos)
      why = why.substr(close + 2);
    throw std::invalid_argument(source + ": not valid JSON: " + MessageText(why));
  }
  SandboxSettings out;
  Section root(j, "", source);
  root.Allow({"seed", "initialization", "banner", "interstitial", "rewarded",
              "rewardedInterstitial", "appOpen", "reward", "consent", "appState", "analytics"});
  if (root.Has("seed")) {
    std::int64_t seed = 0;
    root.Int64("seed", seed, 0);
    out.seed = static_cast<std::uint64_t>(seed);
  }
  ReadInitialization(root, out.initialization);
  ReadFormat(root, "banner", out.banner, false);
  ReadFormat(root, "interstitial", out.interstitial, true);
  ReadFormat(root, "rewarded", out.rewarded, true);
  ReadFormat(root, "rewardedInterstitial", out.rewardedInterstitial, true);
  ReadFormat(root, "appOpen", out.appOpen, true);
  if (root.Has("reward")) {
    Section r(root.At("reward"), "reward", source);
    r.Allow({"earned", "type", "amount"});
    r.Bool("earned", out.reward.earned);
    r.String("type", out.reward.reward.type);
    r.Number("amount", out.reward.reward.amount, 0, 1e12);
  }
  ReadConsent(root, out.consent);
  ReadAppState(root, out.appState);
  ReadAnalytics(root, out.analytics);
  return out;
}

SandboxSettings SandboxSettings::LoadFile(const std::string& path) {
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kSettingsLimit);
  if (!read.ok()) throw std::invalid_argument(path + ": cannot be read: " + read.why);
  return FromJson(read.text, path);
}

void SandboxSettings::ApplyTo(Engine& engine) const {
  if (auto* network = engine.GetSystem<AdNetwork>()) network->Configure(*this);
  if (auto* service = engine.GetSystem<consent::ConsentService>()) service->Configure(consent);
  if (auto* service = engine.GetSystem<analytics::AnalyticsService>())
    service->Configure(analytics);
}

}  // namespace engine::ads
