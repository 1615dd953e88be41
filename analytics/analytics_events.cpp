// The analytics event catalogue: one operation per event, with the event's parameter names, kinds
// and order.
#include <spdlog/spdlog.h>

#include "analytics/ad_impression_report.h"
#include "analytics/analytics_manager.h"
#include "runtime/core/engine.h"
#include "sdk/analytics_sdk.h"

namespace boltfall {

namespace {

using P = rt::AnalyticsParameter;

P Text(std::string name, std::string value) { return P::Text(std::move(name), std::move(value)); }
// Sends a number as text: 12 goes out as "12". Levels and markers use this form, while durations
// and amounts mostly use Integer. The kind belongs to the event's format, so switching it changes
// what the reports receive.
P Text(std::string name, int64_t number) { return P::Text(std::move(name), std::to_string(number)); }
P Text(std::string name, const char* value) { return P::Text(std::move(name), value); }
P Integer(std::string name, int64_t value) { return P::Integer(std::move(name), value); }

}  // namespace

// Pads to two digits so that event names line up: 7 gives "07", 9 gives "09", 10 gives "10" and
// 120 stays "120".
std::string CheckPointSuffix(int checkPoint) {
  return checkPoint <= 9 ? "0" + std::to_string(checkPoint) : std::to_string(checkPoint);
}


// The single way out for the events below. Development builds drop them, a missing SDK is ignored,
// and exceptions from the SDK are logged here, so a failing report does not interrupt the game
// code that raised it.
void AnalyticsManager::Send(const std::string& name, const std::vector<rt::AnalyticsParameter>& parameters) {
  if (isDevelopmentBuild) return;
  try {
    if (rt::AnalyticsSdk* analytics = sdk()) analytics->LogEvent(name, parameters);
  } catch (const std::exception& e) {
    spdlog::error("Analytics event {}: {}", name, e.what());
  }
}

// ---- Level progress

void AnalyticsManager::checkpoint_pre_level() { Send("checkpoint_pre_level", {Text("status", "first_load")}); }
// The content number is sent under the key "level", as text; checkpoint_end does the same, so the
// two events can be matched by level.
void AnalyticsManager::checkpoint_start(int64_t _content) { Send("checkpoint_start", {Text("level", _content)}); }
void AnalyticsManager::level_start(int64_t nameGame) { Send("level_start", {Text("level", nameGame)}); }
void AnalyticsManager::checkpoint_end(int64_t _content) { Send("checkpoint_end", {Text("level", _content)}); }

// The level is text, the other three are integers: level 12 finished in 90 s goes out as "12" and
// 90, provided the caller counts in seconds, since nothing is converted here.
void AnalyticsManager::level_complete(int64_t level, int64_t duration, int64_t click_time, int64_t retry) {
  Send("level_complete", {Text("level", level), Integer("duration", duration), Integer("click_time", click_time),
                          Integer("retry", retry)});
}

// Unlike level_complete this carries no retry or click count, but the number of objects left.
void AnalyticsManager::level_fail(int64_t nameGame, int64_t duration, int64_t objectLeft) {
  Send("level_fail", {Text("level", nameGame), Integer("duration", duration), Integer("object_left", objectLeft)});
}

// Two separate numbers: the challenge's own and that of the ordinary level. Both are text, so
// swapped arguments would compile and go unnoticed.
void AnalyticsManager::level_challenge_start(int64_t level_challenge, int64_t level) {
  Send("level_challenge_start", {Text("level_challenge", level_challenge), Text("level", level)});
}

// Seven int64_t arguments in a row give the compiler no way to catch a wrong order; match calls to
// the parameter names with care. Status is a number sent as text, so 1 arrives as "1".
void AnalyticsManager::level_challenge_end(int64_t level_challenge, int64_t duration, int64_t level, int64_t retry,
                                           int64_t status, int64_t object_left, int64_t click_time) {
  Send("level_challenge_end", {Text("level_challenge", level_challenge), Integer("duration", duration),
                               Text("level", level), Integer("retry", retry), Text("status", status),
                               Integer("object_left", object_left), Integer("click_time", click_time)});
}

// Has the same parameters as level_superhard_start; only the event name tells the two apart.
void AnalyticsManager::checkpoint_superhard_start(int64_t levelSuperHard, int64_t level) {
  Send("checkpoint_superhard_start", {Text("level_superhard", levelSuperHard), Text("level", level)});
}

void AnalyticsManager::level_superhard_start(int64_t levelSuperHard, int64_t level) {
  Send("level_superhard_start", {Text("level_superhard", levelSuperHard), Text("level", level)});
}

// Carries the super-hard number alone, without the ordinary level that the start and end events
// add.
void AnalyticsManager::level_superhard_tryhard(int64_t levelSuperHard) {
  Send("level_superhard_tryhard", {Text("level_superhard", levelSuperHard)});
}

// The argument order differs from level_challenge_end: here the level comes before the duration.
// Both are int64_t, so a call copied from one to the other would compile with the values
// exchanged.
void AnalyticsManager::checkpoint_superhard_end(int64_t levelSuperHard, int64_t level, int64_t duration, int64_t retry,
                                                int64_t click_time) {
  Send("checkpoint_superhard_end", {Text("level_superhard", levelSuperHard), Text("level", level),
                                    Integer("duration", duration), Integer("retry", retry),
                                    Integer("click_time", click_time)});
}

// ---- Boosters, coins and shop

void AnalyticsManager::booster_earn(const std::string& place, const std::string& booster, int64_t level) {
  // An earned booster records where it came from; booster_spend has no such place and reports only
  // booster and level.
  Send("booster_earn", {Text("place", place), Text("booster", booster), Text("level", level)});
}

void AnalyticsManager::booster_spend(const std::string& booster, int64_t level) {
  Send("booster_spend", {Text("booster", booster), Text("level", level)});
}

// Reports the super-hard number under "level_superhard" in place of the ordinary level used by the
// other booster events.
void AnalyticsManager::booster_superhard(const std::string& booster, int64_t levelSuperHard) {
  Send("booster_superhard", {Text("booster", booster), Text("level_superhard", levelSuperHard)});
}

// The placement goes out under the key "place", whereas the ad events below use "placement". The
// amount is an integer, so it can be summed.
void AnalyticsManager::coins_earn(const std::string& _placement, int64_t _amount) {
  Send("coins_earn", {Text("place", _placement), Integer("value", _amount)});
}

// The same "place" and "value" keys as coins_earn, plus the item bought. The amount is sent with
// the sign the caller gives it.
void AnalyticsManager::coins_spend(const std::string& _placement, int64_t _amount, const std::string& item_name) {
  Send("coins_spend", {Text("place", _placement), Integer("value", _amount), Text("item_name", item_name)});
}

void AnalyticsManager::fb_shop(const std::string& name, const std::string& itemize, const std::string& categorize,
                               const std::string& payment_method) {
  Send("fb_shop", {Text("name", name), Text("itemize", itemize), Text("categorize", categorize),
                   Text("payment_method", payment_method)});
}

// The flag is sent as the text "1" or "0", not as a number.
void AnalyticsManager::marker_progress(int64_t marker, bool isReceive) {
  Send("marker_progress", {Text("marker", marker), Text("receive", isReceive ? "1" : "0")});
}

void AnalyticsManager::chest(int64_t marker, const std::string& chest_name, int64_t level) {
  Send("chest", {Text("marker", marker), Text("chest_name", chest_name), Text("level", level)});
}

// ---- Ads

void AnalyticsManager::ads_reward_offer(const std::string& placement) {
  Send("ads_reward_offer", {Text("placement", placement)});
}
void AnalyticsManager::ads_reward_click(const std::string& placement) {
  Send("ads_reward_click", {Text("placement", placement)});
}
void AnalyticsManager::ads_reward_show(const std::string& placement) {
  Send("ads_reward_show", {Text("placement", placement)});
}
void AnalyticsManager::ads_reward_complete(const std::string& placement) {
  Send("ads_reward_complete", {Text("placement", placement)});
}
// The callers in the mediation code put "Load Fail: " or "Display Fail: " before the SDK's error,
// so one event covers both stages and the prefix tells them apart.
void AnalyticsManager::ads_reward_fail(const std::string& placement, const std::string& errormsg) {
  Send("ads_reward_fail", {Text("placement", placement), Text("errormsg", errormsg)});
}
// Sent without parameters: a load belongs to no placement yet.
void AnalyticsManager::ads_inter_load() { Send("ads_inter_load", {}); }
void AnalyticsManager::ads_inter_show(const std::string& placement) {
  Send("ads_inter_show", {Text("placement", placement)});
}
void AnalyticsManager::ads_inter_click(const std::string& _placement) {
  Send("ads_inter_click", {Text("placement", _placement)});
}
// Has no placement parameter, unlike ads_reward_fail, so a failed interstitial is told apart only
// by its message.
void AnalyticsManager::ads_inter_fail(const std::string& errormsg) { Send("ads_inter_fail", {Text("errormsg", errormsg)}); }
void AnalyticsManager::ads_mrec_load() { Send("ads_mrec_load", {}); }
void AnalyticsManager::ads_mrec_click() { Send("ads_mrec_click", {}); }
void AnalyticsManager::ads_mrec_show() { Send("ads_mrec_show", {}); }
void AnalyticsManager::ads_mrec_fail(const std::string& errormsg) { Send("ads_mrec_fail", {Text("errormsg", errormsg)}); }

// Uses the same lower-casing helper as the impression report, so the platform reads alike in both.
// Revenue is sent as a decimal with a fixed "USD" and no conversion. The format is the caller's
// own name, such as "video_reward" or "Mrec".
void AnalyticsManager::ADS_RevenuePain(const ImpressionData& data) {
  Send("ad_revenue_pain", {Text("ad_platform", AdPlatformLabel(adPlatform)), Text("ad_source", data.NetworkName),
                           Text("ad_unit_name", data.AdUnitIdentifier), Text("currency", "USD"),
                           P::Decimal("value", data.Revenue), Text("placement", data.Placement),
                           Text("country_code", data.CountryCode), Text("ad_format", data.AdFormat)});
}

// ---- Interface

void AnalyticsManager::button_press(const std::string& buttonID) { Send("button_press", {Text("buttonID", buttonID)}); }

// ---- Offered to game code

void AnalyticsManager::level_complete(int64_t level, int64_t duration, int64_t retry) {
  Send("level_complete", {Text("level", level), Text("duration", duration)});
}

void AnalyticsManager::level_retry(int64_t level, int64_t count) {
  Send("level_retry", {Text("level", level), Text("retry", count)});
}

// Turns the day into text and hands over to the string overload, so 3 is sent as "3". The
// std::string argument is what selects that overload and keeps this from calling itself.
void AnalyticsManager::checkpoint_levelplay(int64_t level, int64_t day_play) {
  checkpoint_levelplay(level, std::to_string(day_play));
}

// Sends the day text unchanged, so callers can also pass a label that is not a number.
void AnalyticsManager::checkpoint_levelplay(int64_t level, const std::string& day_play) {
  Send("checkpoint_levelplay", {Text("level", level), Text("day_play", day_play)});
}

// The checkpoint is part of the event name, not a parameter: checkpoint 7 is sent as
// "check_point_start_07". Each checkpoint is thus an event of its own in the reports.
void AnalyticsManager::check_point_start(int check_point, const std::string& name_game_cur) {
  Send("check_point_start_" + CheckPointSuffix(check_point), {Text("name_game_cur", name_game_cur)});
}

// Named by the same suffix rule as check_point_start, so both events of a checkpoint end in the
// same digits.
void AnalyticsManager::check_point_time(int check_point, const std::string& name_game_cur,
                                        const std::string& name_game_max) {
  Send("check_point_time_" + CheckPointSuffix(check_point),
       {Text("name_game_cur", name_game_cur), Text("name_game_max", name_game_max)});
}

// The day is appended without padding, so day 3 gives "fb_login_day3", unlike the two-digit
// checkpoint names.
void AnalyticsManager::fb_track_login(int64_t dayplayed) { Send("fb_login_day" + std::to_string(dayplayed), {}); }
void AnalyticsManager::fb_7daylogin() { Send("fb_firstopen_7days", {}); }

void AnalyticsManager::watched_35_inter() {
  spdlog::warn("35 inter");
  Send("watched_35_inter", {});
}

void AnalyticsManager::earn_virtual_currency(const std::string& virtual_currency_name, int64_t amount,
                                             const std::string& source) {
  Send("earn_virtual_currency", {Text("virtual_currency_name", virtual_currency_name), Integer("value", amount),
                                 Text("source", source)});
}

void AnalyticsManager::spend_virtual_currency(const std::string& virtual_currency_name, int64_t amount,
                                              const std::string& item_name) {
  Send("spend_virtual_currency", {Text("virtual_currency_name", virtual_currency_name), Integer("value", amount),
                                  Text("item_name", item_name)});
}

// The map goes into the event name and the mode into a parameter, so each distinct map creates a
// distinct event. The log line is written before Send and so appears in development builds too.
void AnalyticsManager::play_mode(const std::string& map, const std::string& mode) {
  spdlog::info("Log{} _ {}", map, mode);
  Send("play_map_" + map, {Text("mode", mode)});
}

// The quest name becomes part of the event name, so renaming a quest starts a new event and breaks
// the link with earlier counts.
void AnalyticsManager::claim_quest(const std::string& questName) {
  spdlog::info("{}", questName);
  Send("claim_quest_" + questName, {});
}

// Sent as "buttonPress", a different event from the "button_press" of the method above. The scene
// is read at the time of the call, so report the press before changing scene.
void AnalyticsManager::fb_button_press(const std::string& btName, const std::string& Note) {
  Send("buttonPress", {Text("buttonID", btName), Text("sceneName", engine().scenes().activeScene()),
                       Text("buttonDESC", Note)});
}

// The event is sent as "suitcase_check", which differs from the method's name; look for that name
// in the reports.
void AnalyticsManager::fb_suicase_check(const std::string& marker, const std::string& reward_x2) {
  Send("suitcase_check", {Text("marker", marker), Text("x2_suitcase", reward_x2)});
}

void AnalyticsManager::fb_pinata_event(const std::string& _marker) { Send("fb_pinata_event", {Text("marker", _marker)}); }
void AnalyticsManager::fb_balloonup_event(const std::string& _marker) {
  Send("fb_balloonup_event", {Text("marker", _marker)});
}
void AnalyticsManager::fb_pirate_quest(const std::string& _marker) { Send("fb_pirate_quest", {Text("Failed", _marker)}); }
void AnalyticsManager::fb_local_treasure(const std::string& _marker) {
  Send("fb_local_treasure", {Text("marker", _marker)});
}
void AnalyticsManager::fb_hidden_pass_normal_claim(const std::string& _marker) {
  Send("fb_hidden_pass_normal_claim", {Text("marker", _marker)});
}
void AnalyticsManager::fb_hidden_pass_vip_claim(const std::string& _marker) {
  Send("fb_hidden_pass_vip_claim", {Text("marker", _marker)});
}
// Joins both parts into one value: map "farm" and item "fence" are sent as "farm_fence".
void AnalyticsManager::fb_area_decor(const std::string& _map, const std::string& _item) {
  Send("fb_area_decor", {Text("decor", _map + "_" + _item)});
}
void AnalyticsManager::fb_area_decor_unlock(const std::string& _map) {}

}  // namespace boltfall
