/*
 * Turns each attribution event into a name and a map of texts, and passes both to one local Send.
 * Send finds the running engine and its SDK anew on every call, so nothing is kept between events
 * and no set-up call is needed here. An exception while sending is logged and goes no further, so
 * a caller cannot tell whether its event went out.
 */
#include "analytics/attribution_event_register.h"

#include <spdlog/spdlog.h>

#include "runtime/core/engine.h"
#include "sdk/attribution_sdk.h"
#include "sdk/sdk_services.h"

namespace boltfall {

namespace {

void Send(const std::string& name, const rt::AttributionValues& values = {}) {
  try {
    rt::Engine* engine = rt::Engine::Active();
    // The engine is tested first because the SDK is reached through it. A missing one ends the
    // call without a log line, so events may be reported before the services are installed.
    if (!engine || !engine->system<rt::SdkServices>().attribution) return;
    engine->system<rt::SdkServices>().attribution->LogEvent(name, values);
  } catch (const std::exception& e) {
    spdlog::error("Attribution event {}: {}", name, e.what());
  }
}

// Plain decimal text without padding or grouping: 1200 gives "1200" and -3 gives "-3".
std::string Digits(int64_t n) { return std::to_string(n); }

}  // namespace

void AttributionEventRegister::af_inters_api_called() { Send("af_inters_api_called"); }
void AttributionEventRegister::af_inters_displayed() { Send("af_inters_displayed"); }
void AttributionEventRegister::af_inters_ad_eligible() { Send("af_inters_ad_eligible"); }
void AttributionEventRegister::af_rewarded_ad_eligible() { Send("af_rewarded_ad_eligible"); }
void AttributionEventRegister::af_rewarded_api_called() { Send("af_rewarded_api_called"); }
void AttributionEventRegister::af_rewarded_displayed() { Send("af_rewarded_displayed"); }
void AttributionEventRegister::af_rewarded_ad_completed() { Send("af_rewarded_ad_completed"); }
void AttributionEventRegister::af_mrec_ad_eligible() { Send("af_mrec_ad_eligible"); }
void AttributionEventRegister::af_mrec_api_called() { Send("af_mrec_api_called"); }
void AttributionEventRegister::af_mrec_displayed() { Send("af_mrec_displayed"); }

// A finished tutorial "t1" sends af_success "True" and af_tutorial_id "t1"; the id is passed on
// unchanged, even when empty.
void AttributionEventRegister::af_Tutorial_Completion(const std::string& tutId, bool isComplete) {
  Send("af_tutorial_completion", {{"af_success", isComplete ? "True" : "False"}, {"af_tutorial_id", tutId}});
}

void AttributionEventRegister::af_Level_Achived(int64_t level, int64_t score) {
  Send("af_level_achieved", {{"af_level", Digits(level)}, {"af_score", Digits(score)}});
}

void AttributionEventRegister::af_achievement_unlocked(const std::string& content_id, int64_t af_level) {
  Send("af_level_achieved", {{"content_id", content_id}, {"af_level", Digits(af_level)}});
}

void AttributionEventRegister::af_map_playmode(const std::string& mapName, const std::string& modeName) {
  Send("af_map_playmode", {{"af_map", mapName}, {"af_mode", modeName}});
}

// For 12 this sends "af_endMap12" and then "af_endMap", both carrying endMap "12". Each goes
// through its own Send, so an error in the first does not stop the second.
void AttributionEventRegister::TrackEndLevelClassic(int64_t _content) {
  const rt::AttributionValues values = {{"endMap", Digits(_content)}};
  Send("af_endMap" + Digits(_content), values);
  Send("af_endMap", values);
}

// The day is part of the event name and the map stays empty: day 3 sends "af_login_day3".
void AttributionEventRegister::TrackDayLogin(int64_t dayPlayed) { Send("af_login_day" + Digits(dayPlayed)); }
void AttributionEventRegister::af_inters_displayed35() { Send("af_inters_displayed35"); }
void AttributionEventRegister::af_start_event_daily() { Send("af_start_event_daily"); }

void AttributionEventRegister::af_win_event_daily(int64_t time) { Send("af_win_event_daily", {{"time", Digits(time)}}); }

void AttributionEventRegister::af_exit_event_daily(int64_t level, int64_t time) {
  Send("af_exit_event_daily", {{"level", Digits(level)}, {"time", Digits(time)}});
}

}  // namespace boltfall
