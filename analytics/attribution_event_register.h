// Events for the attribution service: stateless operations, one per event, each sending a map of
// text keys to text values through the attribution SDK installed in the running engine (nothing is
// sent when none is installed). Numbers go as decimal digits, booleans as "True" or "False".
// Attribution events are sent from development builds too.
#pragma once
#include <cstdint>
#include <string>

namespace boltfall {

class AttributionEventRegister {
 public:
  // Ad funnel, sent by the mediation adapter; all with an empty map.
  static void af_inters_api_called();
  static void af_inters_displayed();
  static void af_inters_ad_eligible();
  static void af_rewarded_ad_eligible();
  static void af_rewarded_api_called();
  static void af_rewarded_displayed();
  static void af_rewarded_ad_completed();
  static void af_mrec_ad_eligible();
  static void af_mrec_api_called();
  static void af_mrec_displayed();

  // Offered to game code; no flow of the game sends these.
  static void af_Tutorial_Completion(const std::string& tutId, bool isComplete);
  static void af_Level_Achived(int64_t level, int64_t score);
  static void af_achievement_unlocked(const std::string& content_id, int64_t af_level);
  static void af_map_playmode(const std::string& mapName, const std::string& modeName);
  // "af_endMap" + content, then "af_endMap", both with "endMap" = content.
  static void TrackEndLevelClassic(int64_t _content);
  static void TrackDayLogin(int64_t dayPlayed);
  static void af_inters_displayed35();
  static void af_start_event_daily();
  static void af_win_event_daily(int64_t time);
  static void af_exit_event_daily(int64_t level, int64_t time);
};

}  // namespace boltfall
