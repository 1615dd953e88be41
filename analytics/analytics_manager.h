// The door to the analytics service. At start it runs the analytics SDK's dependency check and,
// once the SDK is usable, fetches the remote tuning values into AdsManager. Every event the game
// reports goes through one operation here; callers never build events themselves.
//
// Development builds (isDevelopmentBuild) send no event of the catalogue.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/impression_data.h"
#include "runtime/core/ref.h"
#include "services/scene_singleton.h"

namespace rt {
enum class DependencyStatus;
enum class FetchStatus;
struct AnalyticsParameter;
class AnalyticsSdk;
class RemoteConfig;
}  // namespace rt

namespace boltfall {

class MainThreadPort;

class AnalyticsManager : public SceneSingleton<AnalyticsManager, OnSecond::KeepFirst> {
 public:
  // The first instance (the design's name for `instance`); a later one destroys its own object.
  static inline rt::Ref<AnalyticsManager>& Ins = instance;

  // Scene settings (from AnalyticsSettings).
  bool isDevelopmentBuild = false;
  std::string adPlatform;  // the mediation provider, sent in lower case as "ad_platform"

  bool analyticsIniting = true;  // the SDK's dependency check is still running
  bool analyticsReady = false;   // the check ended with the SDK available

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Events reach the disk when the app is paused or quits.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // ---- Remote configuration
  // Fetches (never from cache) and applies the remote values; the handler (may be empty) gets true
  // when they were fetched and applied, false when the fetch failed. Runs on the main thread.
  void fetch(std::function<void(bool)> completionHandler);
  // Applies the eight remote tuning values to AdsManager::Ins in order; the first one that cannot be
  // read stops it, logged as "Error RefrectProperties: ...", and those before it stay applied.
  void RefrectProperties();
  // Set by the ad manager: writes the remote tuning values into AdsManager::Ins, throwing when
  // there is none or a value cannot be read.
  static inline void (*applyRemoteToAds)(const rt::RemoteConfig& config) = nullptr;

  // ---- User properties
  // Once the SDK is ready, and not in development builds: "retent_type" = days from installation to
  // the last opening, "days_played" = days on which the game was played, from the player record.
  void OnSetUserProperty();
  void OnSetProperty(const std::string& key, const std::string& value);
  void OnSetProperty(const std::string& key, int64_t value);

  // ---- Level progress. Level numbers are sent as text, as passed.
  void checkpoint_pre_level();
  void checkpoint_start(int64_t _content);
  void level_start(int64_t nameGame);
  void checkpoint_end(int64_t _content);
  void level_complete(int64_t level, int64_t duration, int64_t click_time, int64_t retry);
  void level_fail(int64_t nameGame, int64_t duration, int64_t objectLeft);
  void level_challenge_start(int64_t level_challenge, int64_t level);
  void level_challenge_end(int64_t level_challenge, int64_t duration, int64_t level, int64_t retry, int64_t status,
                           int64_t object_left, int64_t click_time);
  void checkpoint_superhard_start(int64_t levelSuperHard, int64_t level);
  void level_superhard_start(int64_t levelSuperHard, int64_t level);
  void level_superhard_tryhard(int64_t levelSuperHard);
  void checkpoint_superhard_end(int64_t levelSuperHard, int64_t level, int64_t duration, int64_t retry,
                                int64_t click_time);

  // ---- Boosters, coins and shop
  void booster_earn(const std::string& place, const std::string& booster, int64_t level);
  void booster_spend(const std::string& booster, int64_t level);
  void booster_superhard(const std::string& booster, int64_t levelSuperHard);
  void coins_earn(const std::string& _placement, int64_t _amount);
  void coins_spend(const std::string& _placement, int64_t _amount, const std::string& item_name);
  void fb_shop(const std::string& name, const std::string& itemize, const std::string& categorize,
               const std::string& payment_method);
  void marker_progress(int64_t marker, bool isReceive);
  void chest(int64_t marker, const std::string& chest_name, int64_t level);

  // ---- Ads
  void ads_reward_offer(const std::string& placement);
  void ads_reward_click(const std::string& placement);
  void ads_reward_show(const std::string& placement);
  void ads_reward_complete(const std::string& placement);
  void ads_reward_fail(const std::string& placement, const std::string& errormsg);
  void ads_inter_load();
  void ads_inter_show(const std::string& placement);
  void ads_inter_click(const std::string& _placement);
  void ads_inter_fail(const std::string& errormsg);
  void ads_mrec_load();
  void ads_mrec_click();
  void ads_mrec_show();
  void ads_mrec_fail(const std::string& errormsg);
  void ADS_RevenuePain(const ImpressionData& data);

  // ---- Interface
  void button_press(const std::string& buttonID);

  // ---- Offered to game code; no flow of the game sends these.
  void level_complete(int64_t level, int64_t duration, int64_t retry);  // "duration" as text, retry unsent
  void level_retry(int64_t level, int64_t count);
  void checkpoint_levelplay(int64_t level, int64_t day_play);
  void checkpoint_levelplay(int64_t level, const std::string& day_play);
  // "check_point_start_05": numbers up to 9 get a leading zero.
  void check_point_start(int check_point, const std::string& name_game_cur);
  void check_point_time(int check_point, const std::string& name_game_cur, const std::string& name_game_max);
  void fb_track_login(int64_t dayplayed);
  void fb_7daylogin();
  void watched_35_inter();
  void earn_virtual_currency(const std::string& virtual_currency_name, int64_t amount, const std::string& source);
  void spend_virtual_currency(const std::string& virtual_currency_name, int64_t amount, const std::string& item_name);
  void play_mode(const std::string& map, const std::string& mode);
  void claim_quest(const std::string& questName);
  void fb_button_press(const std::string& btName, const std::string& Note);
  void fb_suicase_check(const std::string& marker, const std::string& reward_x2);
  void fb_pinata_event(const std::string& _marker);
  void fb_balloonup_event(const std::string& _marker);
  void fb_pirate_quest(const std::string& _marker);
  void fb_local_treasure(const std::string& _marker);
  void fb_hidden_pass_normal_claim(const std::string& _marker);
  void fb_hidden_pass_vip_claim(const std::string& _marker);
  void fb_area_decor(const std::string& _map, const std::string& _item);
  void fb_area_decor_unlock(const std::string& _map);  // reports nothing

 private:
  rt::Routine StartUp();
  rt::Routine SetUserPropertiesWhenReady();
  void OnDependencyChecked(rt::DependencyStatus status);
  void OnFetched(rt::FetchStatus status, const std::string& error, const std::function<void(bool)>& handler);
  // A catalogue event: dropped in development builds.
  void Send(const std::string& name, const std::vector<rt::AnalyticsParameter>& parameters);
  void FlushReports();
  rt::AnalyticsSdk* sdk() const;
  rt::RemoteConfig* remoteConfig() const;

  std::shared_ptr<MainThreadPort> port_;
};

// "check_point_start_" + CheckPointSuffix(5) is "check_point_start_05".
std::string CheckPointSuffix(int checkPoint);

}  // namespace boltfall
