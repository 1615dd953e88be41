/*
 * Simulates an ad SDK whose answers go through one event queue, drained by Update on unscaled
 * time, so callers get results later rather than inside their own call. Initialize has to complete
 * before loads succeed. A load rolls its outcome on the simulated network at once and queues the
 * answer with the rolled latency. A loaded app-open ad passes itself back to the SDK to be shown,
 * while a banner keeps flags for what is wanted and loaded and builds or removes its strip from
 * them.
 */
#include "sdk/app_open_sdk.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "sdk/ad_views.h"

namespace rt {

namespace {

constexpr double kMicrosPerUnit = 1e6;  // paid values are reported in micros of the currency
const Color kBannerBackground = Color::Rgb(0x14161C);

}  // namespace

// Returns a pointer into extras, valid until the request is changed or destroyed; with duplicate
// keys the first one added wins.
const std::string* AdRequest::Extra(const std::string& key) const {
  for (const auto& [k, v] : extras)
    if (k == key) return &v;
  return nullptr;
}

AppOpenAdSdk* CreateAppOpenAdSdk(Engine& engine, const AdNetworkSettings& settings) {
  GameObject* root = engine.CreateObject("AppOpenAdSdk");
  engine.DontDestroyOnLoad(root);
  auto* sdk = root->AddComponent<AppOpenAdSdk>();
  sdk->network_ = std::make_unique<AdNetwork>(settings);
  sdk->bannerCanvas_ = CreateAdCanvas(engine, &root->transform(), "AppOpenBannerCanvas", kAdBannerSortingOrder);
  sdk->fullScreenCanvas_ =
      CreateAdCanvas(engine, &root->transform(), "AppOpenFullScreenCanvas", kAdFullScreenSortingOrder);
  return sdk;
}

double AppOpenAdSdk::now() const { return engine().time().unscaledTime; }

// Without a network service the device counts as online.
bool AppOpenAdSdk::reachable() const {
  const auto& network = engine().services().network;
  return !network || network->IsReachable();
}

void AppOpenAdSdk::Update() { events_.RunDue(now()); }

void AppOpenAdSdk::Initialize(std::function<void()> onReady) {
  initializing_ = true;
  Ref<AppOpenAdSdk> self = this;
  // A repeated call after initialisation is queued with no delay, so its onReady still runs from
  // the queue.
  events_.After(now(), initialized_ ? 0 : network_->settings().initLatency, [self, done = std::move(onReady)] {
    if (!self) return;
    self->initialized_ = true;
    if (done) done();
  });
}

void AppOpenAdSdk::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadDone done) {
  auto answer = [this, done](double delay, std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    events_.After(now(), delay, [done, ad, error] {
      if (done) done(ad, error);
    });
  };
  if (adUnitId.empty()) return answer(0, nullptr, MakeAdError(AdErrorCode::InvalidAdUnit));
  if (!initialized_) return answer(0, nullptr, MakeAdError(AdErrorCode::NotInitialized));
  // Counts requests that reach the network; those refused above for an empty id or missing
  // initialisation are left out.
  ++loadRequests_;
  AdNetwork::LoadOutcome outcome = network_->RollLoad(reachable());
  if (outcome.error) return answer(outcome.latency, nullptr, outcome.error);
  auto ad = std::make_shared<AppOpenAd>();
  ad->sdk_ = this;
  ad->adUnitId_ = adUnitId;
  // The revenue is rolled at load time and stays with the ad until it is shown and reported as
  // paid.
  ad->revenue_ = network_->RollRevenue();
  answer(outcome.latency, ad, std::nullopt);
}

void AppOpenAd::Show() {
  // The ad must be owned by a shared_ptr. The queued events and view handlers copy this pointer,
  // so the caller may drop its own while the ad is on screen.
  std::shared_ptr<AppOpenAd> self = shared_from_this();
  if (AppOpenAdSdk* sdk = sdk_.get()) {
    sdk->ShowAd(self);
    return;
  }
  spdlog::error("AppOpenAd: its SDK is gone; the ad cannot be shown");
}

void AppOpenAdSdk::ShowAd(const std::shared_ptr<AppOpenAd>& ad) {
  auto fail = [&](AdErrorCode code) {
    events_.After(now(), 0, [ad, error = MakeAdError(code)] {
      if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(error);
    });
  };
  if (ad->used_) return fail(AdErrorCode::AdAlreadyUsed);
  // Set before the checks below, so a show refused because another ad is up, or by a display
  // failure, also spends this ad.
  ad->used_ = true;
  if (showingView_) return fail(AdErrorCode::AlreadyShowing);
  if (network_->RollDisplayFailure()) return fail(AdErrorCode::DisplayFailed);
  const AdNetworkSettings& s = network_->settings();
  FullScreenAdView* view = CreateFullScreenAdView(
      engine(), &fullScreenCanvas_->transform(), FullScreenAdSpec{"App open", s.networkName, ad->adUnitId_, s.appOpenSeconds, -1});
  showingView_ = view;
  Ref<AppOpenAdSdk> self = this;
  view->onClicked = [ad] {
    if (ad->OnAdClicked) ad->OnAdClicked();
  };
  view->onClosed = [self, ad] {
    if (!self) return;
    if (self->showingView_) self->engine().Destroy(&self->showingView_->gameObject());
    // Cleared before the closed event is queued, so that handler can show another ad without
    // getting AlreadyShowing.
    self->showingView_ = nullptr;
    self->events_.After(self->now(), 0, [ad] {
      if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    });
  };
  // Rounded rather than truncated, so binary fractions do not lose a micro: 0.0123 dollars gives
  // 12300.
  const auto micros = static_cast<int64_t>(std::llround(ad->revenue_ * kMicrosPerUnit));
  // Opened, impression and paid are reported in this order from one event, queued once the view
  // exists.
  events_.After(now(), 0, [ad, micros] {
    if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
    if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
    if (ad->OnAdPaid) ad->OnAdPaid(micros, "USD");
  });
}

// ---- Banner

std::shared_ptr<AppOpenBannerView> AppOpenAdSdk::CreateBanner(const std::string& adUnitId) {
  auto banner = std::make_shared<AppOpenBannerView>();
  banner->sdk_ = this;
  banner->adUnitId_ = adUnitId;
  return banner;
}

void AppOpenBannerView::LoadAd(const AdRequest& request) {
  const std::string* collapsible = request.Extra("collapsible");
  collapsible_ = collapsible && !collapsible->empty();
  if (AppOpenAdSdk* sdk = sdk_.get()) sdk->LoadBanner(*this);
}

void AppOpenAdSdk::LoadBanner(AppOpenBannerView& banner) {
  if (banner.loading_) return;
  // The queue holds the banner weakly: if its owner drops it before the answer is due, no handler
  // runs.
  std::weak_ptr<AppOpenBannerView> weak = banner.shared_from_this();
  // The id is checked before initialisation, so when both are wrong the error is InvalidAdUnit.
  auto error = [&]() -> std::optional<AdError> {
    if (banner.adUnitId_.empty()) return MakeAdError(AdErrorCode::InvalidAdUnit);
    if (!initialized_) return MakeAdError(AdErrorCode::NotInitialized);
    return std::nullopt;
  }();
  double latency = 0;
  if (!error) {
    // Blocks a second request until the queued answer clears it. A refused request leaves it unset
    // and is answered with zero latency.
    banner.loading_ = true;
    ++loadRequests_;
    AdNetwork::LoadOutcome outcome = network_->RollLoad(reachable());
    latency = outcome.latency;
    error = outcome.error;
  }
  events_.After(now(), latency, [weak, error] {
    std::shared_ptr<AppOpenBannerView> b = weak.lock();
    if (!b) return;
    b->loading_ = false;
    if (error) {
      if (b->OnBannerAdLoadFailed) b->OnBannerAdLoadFailed(*error);
      return;
    }
    // Set before the handler runs, so a Show made inside it builds the strip at once; the Refresh
    // after it then finds the view and leaves it alone.
    b->loaded_ = true;
    if (b->OnBannerAdLoaded) b->OnBannerAdLoaded();
    b->Refresh();
  });
}

void AppOpenBannerView::Show() {
  wantShown_ = true;
  Refresh();
}

void AppOpenBannerView::Hide() {
  wantShown_ = false;
  Refresh();
}

void AppOpenBannerView::Destroy() {
  // Clearing loaded_ as well means a later Show displays nothing until another load succeeds,
  // unlike Hide, which keeps the loaded banner ready.
  wantShown_ = loaded_ = false;
  Refresh();
}

bool AppOpenBannerView::shown() const { return view_ != nullptr; }

// Brings the strip in line with the flags and can be called at any time: Show before the load
// finishes just records the wish, and the load's answer then builds the strip. If the SDK is gone
// the banner counts as not visible.
void AppOpenBannerView::Refresh() {
  AppOpenAdSdk* sdk = sdk_.get();
  const bool visible = sdk && wantShown_ && loaded_;
  if (!visible) {
    if (view_) view_->engine().Destroy(view_.get());
    view_ = nullptr;
    return;
  }
  // A strip already on screen is kept as it is, so a changed collapsible_ shows in the caption
  // when the strip is next built.
  if (view_) return;
  view_ = CreateBannerAdView(sdk->engine(), &sdk->bannerCanvas_->transform(),
                             collapsible_ ? "Collapsible banner" : "Banner", kBannerBackground, [] {});
}

}  // namespace rt
