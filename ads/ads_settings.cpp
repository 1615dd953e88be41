/*
 * Turns the ads configuration file and the override texts into checked settings. Both sources
 * reduce each network value to text and send it through SetNetworkField, so they share one table
 * of keys, parsers and ranges. Parsers report problems as std::invalid_argument without knowing
 * where the text came from; the callers add the file field or the source name. Limits that link
 * two fields are tested only after a whole source has been applied.
 */
#include "ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

#include "runtime/io/json_read.h"

namespace boltfall {

namespace {

// Key forms of the two SDK accounts.
constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitIdLength = 16;
constexpr const char* kAppOpenUnitPrefix = "adunit-pub-";
constexpr size_t kPublisherDigits = 16, kUnitDigits = 10;  // "adunit-pub-<16>/<10>": 38 characters

bool IsSdkKey(const std::string& s) {
  if (s.size() != kSdkKeyLength) return false;
  // std::isalnum needs a value that fits an unsigned char; a negative plain char would be
  // undefined behaviour.
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

// Upper-case hex is rejected as well, so an ID must be written in lower case.
bool IsAdUnitId(const std::string& s) {
  if (s.size() != kAdUnitIdLength) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool AllDigits(const std::string& s) {
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  // Empty text passes the loop without a test, so it is refused here.
  return !s.empty();
}

// The length test comes first and makes the fixed positions below valid. After the 11-character
// prefix 27 characters remain: 16 digits at 0 to 15, the slash at 16 and 10 digits from 17.
bool IsAppOpenUnitId(const std::string& s) {
  const std::string prefix = kAppOpenUnitPrefix;
  if (s.size() != prefix.size() + kPublisherDigits + 1 + kUnitDigits || s.rfind(prefix, 0) != 0) return false;
  const std::string rest = s.substr(prefix.size());
  return rest[kPublisherDigits] == '/' && AllDigits(rest.substr(0, kPublisherDigits)) &&
         AllDigits(rest.substr(kPublisherDigits + 1));
}

// Reads a required text field and checks its form. Fail throws, so a value that is returned has
// passed the test.
std::string Checked(const rt::JsonReader& field, bool (*valid)(const std::string&), const char* form) {
  std::string value = field.String();
  if (!valid(value)) field.Fail(std::string("must be ") + form + ", got \"" + value + "\"");
  return value;
}

// The whole text must be one finite number within the inclusive limits. "0.5x" fails because
// strtod stops before the end, and "inf" and "nan" parse but fail the finite test. Empty text
// needs its own test, since there the stop position equals the end.
double ParseNumber(const std::string& text, double min, double max) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < min || value > max)
    throw std::invalid_argument("needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
                                ", not \"" + text + "\"");
  return value;
}

// Accepts exactly these four spellings; "True" or "yes" throws.
bool ParseBool(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw std::invalid_argument("needs true or false, not \"" + text + "\"");
}

using Setter = std::function<void(rt::AdNetworkSettings&, const std::string&)>;

// The pointer to member lets one parser serve each rate field; the setter returned here keeps it
// until a value arrives.
Setter Rate(float rt::AdNetworkSettings::*member) {
  return [member](rt::AdNetworkSettings& s, const std::string& v) { s.*member = float(ParseNumber(v, 0, 1)); };
}
// Seconds up to an hour: longer would only ever be a typing error.
Setter Seconds(float rt::AdNetworkSettings::*member) {
  return [member](rt::AdNetworkSettings& s, const std::string& v) { s.*member = float(ParseNumber(v, 0, 3600)); };
}
// US dollars per impression, up to 100.
Setter Dollars(double rt::AdNetworkSettings::*member) {
  return [member](rt::AdNetworkSettings& s, const std::string& v) { s.*member = ParseNumber(v, 0, 100); };
}
Setter Label(std::string rt::AdNetworkSettings::*member) {
  return [member](rt::AdNetworkSettings& s, const std::string& v) {
    if (v.empty()) throw std::invalid_argument("must not be empty");
    s.*member = v;
  };
}

// A preset writes its fields at once and leaves the others alone, so order matters in an override
// text: "preset=always-fill,fillRate=0.5" ends with a fill rate of 0.5, while the reverse order
// ends with 1.
void ApplyPreset(rt::AdNetworkSettings& s, const std::string& preset) {
  if (preset == "always-fill") {
    s.fillRate = 1, s.loadErrorRate = 0, s.displayFailureRate = 0, s.offline = false;
  } else if (preset == "never-fill") {
    // displayFailureRate keeps its earlier value here, unlike in the two presets that fill every
    // request.
    s.fillRate = 0, s.loadErrorRate = 0, s.offline = false;
  } else if (preset == "fail-display") {
    s.fillRate = 1, s.loadErrorRate = 0, s.displayFailureRate = 1, s.offline = false;
  } else if (preset == "offline") {
    // The rates stay as they were, so a later "offline=false" brings the earlier behaviour back.
    s.offline = true;
  } else {
    throw std::invalid_argument("needs always-fill, never-fill, fail-display or offline, not \"" + preset + "\"");
  }
}

// The single list of accepted keys, for the JSON block and the overrides alike; a new network
// setting needs an entry here to be settable from either.
const std::map<std::string, Setter>& NetworkFields() {
  using S = rt::AdNetworkSettings;
  // Built once, on the first call. The seed goes through a double, which holds each 32-bit whole
  // number exactly; a fraction is cut off, so "7.9" gives 7.
  static const std::map<std::string, Setter> fields = {
      {"fillRate", Rate(&S::fillRate)},
      {"loadErrorRate", Rate(&S::loadErrorRate)},
      {"displayFailureRate", Rate(&S::displayFailureRate)},
      {"minLoadLatency", Seconds(&S::minLoadLatency)},
      {"maxLoadLatency", Seconds(&S::maxLoadLatency)},
      {"initLatency", Seconds(&S::initLatency)},
      {"interstitialSeconds", Seconds(&S::interstitialSeconds)},
      {"rewardedSeconds", Seconds(&S::rewardedSeconds)},
      {"appOpenSeconds", Seconds(&S::appOpenSeconds)},
      {"minRevenue", Dollars(&S::minRevenue)},
      {"maxRevenue", Dollars(&S::maxRevenue)},
      {"networkName", Label(&S::networkName)},
      {"countryCode", Label(&S::countryCode)},
      {"offline", [](S& s, const std::string& v) { s.offline = ParseBool(v); }},
      {"seed", [](S& s, const std::string& v) { s.seed = static_cast<uint32_t>(ParseNumber(v, 0, 4294967295.0)); }},
      {"consentGeography",
       [](S& s, const std::string& v) {
         if (v == "gdpr") s.consentGeography = rt::ConsentGeography::Gdpr;
         else if (v == "other") s.consentGeography = rt::ConsentGeography::Other;
         else if (v == "unknown") s.consentGeography = rt::ConsentGeography::Unknown;
         else throw std::invalid_argument("needs gdpr, other or unknown, not \"" + v + "\"");
       }},
      {"privacyOptions",
       [](S& s, const std::string& v) {
         if (v == "required") s.privacyOptions = rt::PrivacyOptionsStatus::Required;
         else if (v == "notRequired") s.privacyOptions = rt::PrivacyOptionsStatus::NotRequired;
         else if (v == "unknown") s.privacyOptions = rt::PrivacyOptionsStatus::Unknown;
         else throw std::invalid_argument("needs required, notRequired or unknown, not \"" + v + "\"");
       }},
      {"preset", ApplyPreset},
  };
  return fields;
}

// Parser messages are worded to follow the key: "fillRate" with "2" gives fillRate needs a number
// from 0.000000 to 1.000000, not "2". The unknown-key error is thrown outside the try block
// because it already names the key.
void SetNetworkField(rt::AdNetworkSettings& s, const std::string& key, const std::string& value) {
  auto it = NetworkFields().find(key);
  if (it == NetworkFields().end()) throw std::invalid_argument("unknown ad network setting \"" + key + "\"");
  try {
    it->second(s, value);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(key + " " + e.what());
  }
}

// Called after all fields of a source are set. Checking after each one would reject raising the
// minimum latency to 5 just before raising the maximum from 2 to 8. Equal limits are allowed.
void CheckNetwork(const rt::AdNetworkSettings& s) {
  if (s.minLoadLatency > s.maxLoadLatency) throw std::invalid_argument("minLoadLatency is above maxLoadLatency");
  if (s.minRevenue > s.maxRevenue) throw std::invalid_argument("minRevenue is above maxRevenue");
}

// A JSON value as the text an override would give.
std::string ValueText(const rt::JsonReader& field) {
  // JSON types are not matched to fields here: a number and the same number in quotes parse alike,
  // and 1 works for "offline". Null, arrays and objects fail.
  const rt::Json& v = field.value();
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number()) return v.dump();
  field.Fail("must be a number, true/false or text");
}

}  // namespace

// Reads the required account fields first, then the optional blocks. Ad unit IDs for both
// platforms must be valid whichever way isIOS is set.
AdsSettings LoadAdsSettings(const std::filesystem::path& file) {
  rt::Json doc = rt::ReadJsonFile(file.string());
  rt::JsonReader root(doc, file.string());
  if (!root.IsObject()) root.Fail("must be a JSON object");
  AdsSettings s;
  s.mediationSdkKey = Checked(root["mediationSdkKey"], IsSdkKey, "86 letters, digits, - or _");
  s.isIOS = root["isIOS"].Bool();
  s.marketingBuild = root.Bool("marketingBuild", false);
  rt::JsonReader units = root["adUnits"];
  const char* hex = "16 lower-case hex digits";
  s.interstitialAdUnitId = Checked(units["interstitial"], IsAdUnitId, hex);
  s.rewardedAdUnitId = Checked(units["rewarded"], IsAdUnitId, hex);
  s.bannerAdUnitId = Checked(units["banner"], IsAdUnitId, hex);
  s.interstitialAdUnitIdIOS = Checked(units["interstitialIOS"], IsAdUnitId, hex);
  s.rewardedAdUnitIdIOS = Checked(units["rewardedIOS"], IsAdUnitId, hex);
  s.bannerAdUnitIdIOS = Checked(units["bannerIOS"], IsAdUnitId, hex);
  s.mrecAdUnitId = Checked(units["mrec"], IsAdUnitId, hex);
  rt::JsonReader appOpen = root["appOpen"];
  const char* form = "adunit-pub-<16 digits>/<10 digits>";
  s.appOpenAdUnitId = Checked(appOpen["adUnitId"], IsAppOpenUnitId, form);
  s.appOpenBannerAdUnitId = Checked(appOpen["bannerAdUnitId"], IsAppOpenUnitId, form);
  s.attributionNetworkLabel = root["attributionNetworkLabel"].String();
  if (s.attributionNetworkLabel.empty()) root["attributionNetworkLabel"].Fail("must not be empty");
  // Without this block the three values stay 0, and a win or loss target of 0 is already met by a
  // count of 0.
  if (root.Has("capping")) {
    rt::JsonReader capping = root["capping"];
    s.winBeforeInterTarget = capping.Int("winBeforeInterTarget", 0, 0, 1000);
    s.loseBeforeInterTarget = capping.Int("loseBeforeInterTarget", 0, 0, 1000);
    s.interStartLevel = capping.Int("interStartLevel", 0, 0, 100000);
  }
  if (root.Has("network")) {
    rt::JsonReader network = root["network"];
    if (!network.IsObject()) network.Fail("must be an object");
    for (const auto& [key, value] : network.value().items()) {
      (void)value;
      // Looking the key up through the reader, rather than using the loop's value, lets Fail name
      // the field.
      rt::JsonReader field = network[key];
      try {
        SetNetworkField(s.network, key, ValueText(field));
      } catch (const std::invalid_argument& e) {
        field.Fail(e.what());
      }
    }
    try {
      CheckNetwork(s.network);
    } catch (const std::invalid_argument& e) {
      // The conflict is between two fields, so the whole block is reported.
      network.Fail(e.what());
    }
  }
  return s;
}

// Applies the items from left to right, directly to the caller's settings: a later duplicate wins,
// and items before a bad one stay applied when it throws.
void ApplyAdNetworkOverrides(rt::AdNetworkSettings& network, const std::string& overrides, const std::string& source) {
  size_t start = 0;
  // For "fillRate=0.5,offline=1", 22 characters long, the first item ends at 12 and the next
  // starts at 13. The last one ends at 22, and start becomes 23, which ends the loop.
  while (start <= overrides.size()) {
    size_t end = overrides.find(',', start);
    if (end == std::string::npos) end = overrides.size();
    const std::string item = overrides.substr(start, end - start);
    start = end + 1;
    // Lets empty text, doubled commas and a trailing comma through.
    if (item.empty()) continue;
    // Only the first equals sign splits, so a value may contain more of them. Spaces are not
    // trimmed: a space after a comma becomes part of the key and makes it unknown.
    const size_t eq = item.find('=');
    if (eq == std::string::npos) throw std::invalid_argument(source + ": \"" + item + "\" needs the form key=value");
    try {
      SetNetworkField(network, item.substr(0, eq), item.substr(eq + 1));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(source + ": " + e.what());
    }
  }
  try {
    CheckNetwork(network);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(source + ": " + e.what());
  }
}

// Each text is checked by itself as it is applied, so the environment's values must be consistent
// before the command line can change them.
void ApplyAdNetworkOverridesFromEnvironment(rt::AdNetworkSettings& network, const std::string& commandLine) {
  if (const char* env = std::getenv("BOLTFALL_ADS")) ApplyAdNetworkOverrides(network, env, "BOLTFALL_ADS");
  if (!commandLine.empty()) ApplyAdNetworkOverrides(network, commandLine, "--ads");
}

}  // namespace boltfall
