/*
 * Runs ad units as small state machines whose outcomes are rolled at request time and reported
 * later. Load, show and view requests put closures in events_, and Update runs those whose time
 * has come. Interstitial and rewarded units share units_, told apart by a flag that also selects
 * the callback set; banners and medium rectangles share views_ in the same way. Loads and shows
 * are refused until InitializeSdk's delayed event has run. Queued closures and view handlers that
 * touch the SDK hold a Ref to it and test that first, since the component may be gone by then.
 */
#include "sdk/mediation_sdk.h"

#include <spdlog/spdlog.h>

#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_rect_transform.h"
#include "sdk/ad_views.h"

namespace rt {

namespace {

const char* FormatName(bool rewarded) { return rewarded ? "REWARDED" : "INTER"; }

}  // namespace

// The component is added first and filled in afterwards, so network_ and the three canvases are
// null until this function returns. The canvases hang under the kept root and therefore outlive
// scene changes with it.
MediationSdk* CreateMediationSdk(Engine& engine, const AdNetworkSettings& settings) {
  GameObject* root = engine.CreateObject("MediationSdk");
  engine.DontDestroyOnLoad(root);
  auto* sdk = root->AddComponent<MediationSdk>();
  sdk->network_ = std::make_unique<AdNetwork>(settings);
  sdk->bannerCanvas_ = CreateAdCanvas(engine, &root->transform(), "AdBannerCanvas", kAdBannerSortingOrder);
  sdk->fullScreenCanvas_ = CreateAdCanvas(engine, &root->transform(), "AdFullScreenCanvas", kAdFullScreenSortingOrder);
  sdk->dialogCanvas_ = CreateAdCanvas(engine, &root->transform(), "AdDialogCanvas", kAdDialogSortingOrder);
  return sdk;
}

double MediationSdk::now() const { return engine().time().unscaledTime; }

// An engine without a network service counts as reachable, so loads do not fail merely because
// none is installed.
bool MediationSdk::reachable() const {
  const auto& network = engine().services().network;
  return !network || network->IsReachable();
}

void MediationSdk::Update() { events_.RunDue(now()); }

// initialized_ turns true only inside the queued event, so a load made straight after this call
// still fails with NotInitialized. Once initialised, a further call uses a delay of 0 and hands
// its own callback the configuration again.
void MediationSdk::InitializeSdk(std::function<void(const MediationSdkConfiguration&)> onInitialized) {
  if (sdkKey_.empty()) {
    spdlog::error("MediationSdk: no SDK key set; initialisation does not start");
    return;
  }
  if (initializing_ && !initialized_) {
    spdlog::warn("MediationSdk: initialisation already running");
  }
  initializing_ = true;
  Ref<MediationSdk> self = this;
  events_.After(now(), initialized_ ? 0 : network_->settings().initLatency, [self, done = std::move(onInitialized)] {
    if (!self) return;
    self->initialized_ = true;
    self->configuration_.CountryCode = self->network_->settings().countryCode;
    self->configuration_.ConsentFlowUserGeography = self->network_->settings().consentGeography;
    spdlog::info("MediationSdk: initialised for user {}", self->userId_.empty() ? "(none)" : self->userId_);
    if (done) done(self->configuration_);
  });
}

// Full-screen units are searched before views, so an id used for both reports the full-screen
// count. An unknown id gives 0 and is not added to either map.
int MediationSdk::loadRequests(const std::string& adUnitId) const {
  if (auto it = units_.find(adUnitId); it != units_.end()) return it->second.loadRequests;
  if (auto it = views_.find(adUnitId); it != views_.end()) return it->second.loadRequests;
  return 0;
}

FullScreenAdView* MediationSdk::showingAd() const { return showingView_.get(); }

GameObject* MediationSdk::shownView(const std::string& adUnitId) const {
  auto it = views_.find(adUnitId);
  return it == views_.end() ? nullptr : it->second.view.get();
}

// ---- Interstitial and rewarded

void MediationSdk::Load(const std::string& adUnitId, bool rewarded) {
  Ref<MediationSdk> self = this;
  // Captures by reference because it is used only during this call. The closure it queues copies
  // the id, the kind and the error, since it runs after the caller's string may have gone.
  auto fail = [&](AdErrorCode code) {
    events_.After(now(), 0, [self, rewarded, adUnitId, error = MakeAdError(code)] {
      if (self && self->CallbacksOf(rewarded).OnAdLoadFailed) self->CallbacksOf(rewarded).OnAdLoadFailed(adUnitId, error);
    });
  };
  if (adUnitId.empty()) return fail(AdErrorCode::InvalidAdUnit);
  if (!initialized_) return fail(AdErrorCode::NotInitialized);
  FullScreenUnit& unit = units_[adUnitId];
  unit.rewarded = rewarded;
  // A unit loads one ad at a time; asking again while it loads or holds one changes nothing.
  if (unit.state != UnitState::Idle) return;
  unit.state = UnitState::Loading;
  ++unit.loadRequests;
  // The result, latency and revenue are all settled here; the event only reports them. Losing the
  // connection while the load is under way therefore does not change its outcome.
  AdNetwork::LoadOutcome outcome = network_->RollLoad(reachable());
  const double revenue = network_->RollRevenue();
  events_.After(now(), outcome.latency, [self, adUnitId, rewarded, outcome, revenue] {
    if (!self) return;
    FullScreenUnit& u = self->units_[adUnitId];
    if (outcome.error) {
      // Back to Idle before the handler runs, so a handler that calls Load again gets a new
      // request instead of being turned away as still loading.
      u.state = UnitState::Idle;
      if (self->CallbacksOf(rewarded).OnAdLoadFailed) self->CallbacksOf(rewarded).OnAdLoadFailed(adUnitId, *outcome.error);
      return;
    }
    // State and info are set before OnAdLoaded, so the handler may show the ad at once and IsReady
    // already agrees.
    u.state = UnitState::Ready;
    u.info = AdInfo{adUnitId, FormatName(rewarded), self->network_->settings().networkName, "", revenue};
    if (self->CallbacksOf(rewarded).OnAdLoaded) self->CallbacksOf(rewarded).OnAdLoaded(adUnitId, u.info);
  });
}

bool MediationSdk::IsReady(const std::string& adUnitId, bool rewarded) const {
  auto it = units_.find(adUnitId);
  return initialized_ && it != units_.end() && it->second.rewarded == rewarded && it->second.state == UnitState::Ready;
}

void MediationSdk::Show(const std::string& adUnitId, bool rewarded) {
  Ref<MediationSdk> self = this;
  auto it = units_.find(adUnitId);
  // Taken as a copy, so later reports describe this ad even if the unit has loaded another. For an
  // id that was never loaded, a stand-alone record with no network and zero revenue goes out with
  // the failure.
  AdInfo info = it != units_.end() ? it->second.info : AdInfo{adUnitId, FormatName(rewarded), "", "", 0};
  auto failDisplay = [&](AdErrorCode code) {
    events_.After(now(), 0, [self, rewarded, adUnitId, info, error = MakeAdError(code)] {
      if (self && self->CallbacksOf(rewarded).OnAdDisplayFailed)
        self->CallbacksOf(rewarded).OnAdDisplayFailed(adUnitId, error, info);
    });
  };
  if (!initialized_) return failDisplay(AdErrorCode::NotInitialized);
  // Also proves that the iterator is valid for the dereference below. A unit loaded as rewarded
  // but shown as an interstitial ends here, because IsReady compares the kind too.
  if (!IsReady(adUnitId, rewarded)) return failDisplay(AdErrorCode::NotReady);
  // Leaves the unit Ready: the loaded ad is kept and can be shown once the current one has closed.
  if (showingView_) return failDisplay(AdErrorCode::AlreadyShowing);
  FullScreenUnit& unit = it->second;
  if (network_->RollDisplayFailure()) {
    unit.state = UnitState::Idle;  // the failed ad is spent
    return failDisplay(AdErrorCode::DisplayFailed);
  }
  unit.state = UnitState::Showing;
  const AdNetworkSettings& s = network_->settings();
  FullScreenAdSpec spec{rewarded ? "Rewarded" : "Interstitial", s.networkName, adUnitId,
                        rewarded ? 0.f : s.interstitialSeconds, rewarded ? s.rewardedSeconds : -1.f};
  FullScreenAdView* view = CreateFullScreenAdView(engine(), &fullScreenCanvas_->transform(), spec);
  showingView_ = view;
  showingUnit_ = adUnitId;
  view->onClicked = [self, adUnitId, info, rewarded] {
    if (self && self->CallbacksOf(rewarded).OnAdClicked) self->CallbacksOf(rewarded).OnAdClicked(adUnitId, info);
  };
  view->onRewardEarned = [self, adUnitId, info, rewarded] {
    if (self && self->CallbacksOf(rewarded).OnAdReceivedReward)
      self->CallbacksOf(rewarded).OnAdReceivedReward(adUnitId, info);
  };
  view->onClosed = [self, adUnitId] {
    if (self) self->OnFullScreenClosed(adUnitId);
  };
  // Display and revenue share one event, which fixes their order: OnAdDisplayed first, then
  // OnAdRevenuePaid. Both are queued so that neither runs inside Show.
  events_.After(now(), 0, [self, adUnitId, info, rewarded] {
    if (!self) return;
    if (self->CallbacksOf(rewarded).OnAdDisplayed) self->CallbacksOf(rewarded).OnAdDisplayed(adUnitId, info);
    if (self->CallbacksOf(rewarded).OnAdRevenuePaid) self->CallbacksOf(rewarded).OnAdRevenuePaid(adUnitId, info);
  });
}

// Info and kind are copied out before the event is queued. By the time OnAdHidden runs the unit is
// Idle and nothing is marked as showing, so its handler can load the next ad or show another unit
// that is ready.
void MediationSdk::OnFullScreenClosed(const std::string& adUnitId) {
  FullScreenUnit& unit = units_[adUnitId];
  unit.state = UnitState::Idle;
  const AdInfo info = unit.info;
  const bool rewarded = unit.rewarded;
  if (showingView_) engine().Destroy(&showingView_->gameObject());
  showingView_ = nullptr;
  showingUnit_.clear();
  Ref<MediationSdk> self = this;
  events_.After(now(), 0, [self, adUnitId, info, rewarded] {
    if (self && self->CallbacksOf(rewarded).OnAdHidden) self->CallbacksOf(rewarded).OnAdHidden(adUnitId, info);
  });
}

// ---- Banner and MREC

void MediationSdk::CreateView(const std::string& adUnitId, AdViewPosition position, bool mrec) {
  if (adUnitId.empty()) {
    spdlog::error("MediationSdk: a {} needs an ad unit id", mrec ? "MREC" : "banner");
    return;
  }
  // Creating an existing id again overwrites its kind and position but keeps its load state, so a
  // loaded or loading unit does not request a second ad. The view stays off screen until it is
  // asked for, because wantShown starts false.
  ViewUnit& unit = views_[adUnitId];
  unit.mrec = mrec;
  unit.position = position;
  LoadView(adUnitId);
}

void MediationSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                           const std::string& value) {
  // Looks the unit up with find because operator[] would add a blank unit for an id that was never
  // created.
  if (auto it = views_.find(adUnitId); it != views_.end()) it->second.extras[key] = value;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  if (auto it = views_.find(adUnitId); it != views_.end()) {
    it->second.background = color;
    // The colour is passed in when the banner is built, so one already on screen has to be rebuilt
    // to take it.
    RefreshView(adUnitId, true);
  }
}

void MediationSdk::LoadView(const std::string& adUnitId) {
  ViewUnit& unit = views_[adUnitId];
  if (unit.loading || unit.loaded) return;
  Ref<MediationSdk> self = this;
  const bool mrec = unit.mrec;
  // This failure leaves loading false and schedules no retry. Creating the view again after
  // initialisation starts the load.
  if (!initialized_) {
    events_.After(now(), 0, [self, adUnitId, mrec, error = MakeAdError(AdErrorCode::NotInitialized)] {
      ViewCallbacks* cb = self ? (mrec ? &self->Mrec : &self->Banner) : nullptr;
      if (cb && cb->OnAdLoadFailed) cb->OnAdLoadFailed(adUnitId, error);
    });
    return;
  }
  unit.loading = true;
  ++unit.loadRequests;
  AdNetwork::LoadOutcome outcome = network_->RollLoad(reachable());
  const double revenue = network_->RollRevenue();
  events_.After(now(), outcome.latency, [self, adUnitId, mrec, outcome, revenue] {
    if (!self) return;
    ViewUnit& u = self->views_[adUnitId];
    ViewCallbacks& cb = mrec ? self->Mrec : self->Banner;
    u.loading = false;
    if (outcome.error) {
      if (cb.OnAdLoadFailed) cb.OnAdLoadFailed(adUnitId, *outcome.error);
      // Views keep trying on their own, as the network's banners do.
      self->events_.After(self->now(), kViewRetrySeconds, [self, adUnitId] {
        if (self) self->LoadView(adUnitId);
      });
      return;
    }
    u.loaded = true;
    u.info = AdInfo{adUnitId, mrec ? "MREC" : "BANNER", self->network_->settings().networkName, "", revenue};
    if (cb.OnAdLoaded) cb.OnAdLoaded(adUnitId, u.info);
    // Covers a show request made while the load was running. If the OnAdLoaded handler has already
    // shown the view, this finds it in place and does nothing.
    self->RefreshView(adUnitId);
  });
}

void MediationSdk::SetViewShown(const std::string& adUnitId, bool mrec, bool shown) {
  auto it = views_.find(adUnitId);
  // The kind must match as well, so ShowMRec on a banner's id is refused with a warning instead of
  // showing the banner.
  if (it == views_.end() || it->second.mrec != mrec) {
    spdlog::warn("MediationSdk: no {} was created for unit {}", mrec ? "MREC" : "banner", adUnitId);
    return;
  }
  // The wish is stored even when no ad is loaded yet, and the load event acts on it later.
  it->second.wantShown = shown;
  RefreshView(adUnitId);
}

void MediationSdk::RefreshView(const std::string& adUnitId, bool rebuild) {
  ViewUnit& unit = views_[adUnitId];
  const bool visible = unit.wantShown && unit.loaded;
  // Must be read before the old view is destroyed below. Hiding and showing again gives true and
  // reports revenue once more; a colour change on a visible banner gives false, so the rebuild is
  // not paid as a second impression.
  const bool appearing = visible && !unit.view;
  if (unit.view && (!visible || rebuild)) {
    engine().Destroy(unit.view.get());
    unit.view = nullptr;
  }
  if (!visible || unit.view) return;
  Ref<MediationSdk> self = this;
  auto onClick = [self, adUnitId] {
    if (self) self->OpenViewPage(adUnitId);
  };
  const std::string& network = network_->settings().networkName;
  unit.view = unit.mrec ? CreateMrecAdView(engine(), &bannerCanvas_->transform(), "Medium rectangle by " + network, onClick)
                        : CreateBannerAdView(engine(), &bannerCanvas_->transform(), "Banner by " + network,
                                             unit.background, onClick);
  if (unit.position == AdViewPosition::TopCenter) {
    // Mirror the bottom placement to the top edge.
    if (auto* rect = unit.view->GetComponent<RectTransform>()) {
      // With both anchors and the pivot at 1 the offset is measured from the top edge, so its sign
      // flips: 20 above the bottom becomes -20, that is 20 below the top.
      rect->anchorMin.y = rect->anchorMax.y = 1;
      rect->pivot.y = 1;
      rect->anchoredPosition.y = -rect->anchoredPosition.y;
    }
  }
  if (!appearing) return;
  const bool mrec = unit.mrec;
  const AdInfo info = unit.info;
  events_.After(now(), 0, [self, adUnitId, mrec, info] {
    ViewCallbacks* cb = self ? (mrec ? &self->Mrec : &self->Banner) : nullptr;
    if (cb && cb->OnAdRevenuePaid) cb->OnAdRevenuePaid(adUnitId, info);
  });
}

// A tap on a banner or MREC opens the advertiser's page over everything; closing it collapses it.
void MediationSdk::OpenViewPage(const std::string& adUnitId) {
  ViewUnit& unit = views_[adUnitId];
  // A tap while a page or full-screen ad is open is dropped entirely, without even a click report.
  if (viewPage_ || showingView_) return;
  ViewCallbacks& cb = unit.mrec ? Mrec : Banner;
  const AdInfo info = unit.info;
  if (cb.OnAdClicked) cb.OnAdClicked(adUnitId, info);
  if (cb.OnAdExpanded) cb.OnAdExpanded(adUnitId, info);
  FullScreenAdSpec spec{unit.mrec ? "MREC" : "Banner", network_->settings().networkName, adUnitId, 0, -1};
  FullScreenAdView* page = CreateFullScreenAdView(engine(), &fullScreenCanvas_->transform(), spec);
  viewPage_ = &page->gameObject();
  Ref<MediationSdk> self = this;
  const bool mrec = unit.mrec;
  page->onClosed = [self, adUnitId, mrec, info] {
    if (!self) return;
    if (self->viewPage_) self->engine().Destroy(self->viewPage_.get());
    self->viewPage_ = nullptr;
    ViewCallbacks& c = mrec ? self->Mrec : self->Banner;
    if (c.OnAdCollapsed) c.OnAdCollapsed(adUnitId, info);
  };
}

// ---- Consent

void MediationSdk::ShowConsentFlowForExistingUser(std::function<void(std::optional<AdError>)> done) {
  Ref<MediationSdk> self = this;
  // Copies done instead of moving it, because the dialog's closure further down needs it too.
  auto finish = [&](std::optional<AdError> error) {
    events_.After(now(), 0, [done, error] {
      if (done) done(error);
    });
  };
  if (!initialized_) return finish(MakeAdError(AdErrorCode::NotInitialized));
  if (consentDialog_) return finish(MakeAdError(AdErrorCode::AlreadyShowing));
  if (network_->settings().offline || !reachable()) return finish(MakeAdError(AdErrorCode::NoNetwork));
  // Either condition is enough to show the dialog: a GDPR geography, or privacy options that are
  // Required. With an Unknown geography and Required options it still opens.
  if (configuration_.ConsentFlowUserGeography != ConsentGeography::Gdpr &&
      privacyOptionsRequirementStatus() != PrivacyOptionsStatus::Required)
    return finish(MakeAdError(AdErrorCode::ConsentNotRequired));
  consentDialog_ = CreateConsentDialog(engine(), &dialogCanvas_->transform(), [self, done](bool accepted) {
    if (!self) return;
    // Stored before done is queued, so hasUserConsent already holds the answer when done runs. A
    // refusal is an answer too and also reports no error.
    self->consent_ = accepted;
    if (self->consentDialog_) self->engine().Destroy(self->consentDialog_.get());
    self->consentDialog_ = nullptr;
    spdlog::info("MediationSdk: consent {}", accepted ? "given" : "refused");
    self->events_.After(self->now(), 0, [done] {
      if (done) done(std::nullopt);
    });
  });
}

}  // namespace rt
