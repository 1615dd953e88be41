/*
 * Builds the game screen's booster UI and connects it to FormGame. BuildBoosters is the entry
 * point: it swaps each button's placeholder slot for the real component, attaches the click
 * handler, and then mostly registers work for later. Tutorial overlays are built through each
 * component's buildTutorial callback, and popups through builders handed to AddLazyPopup, so the
 * templates here usually run long after BuildBoosters has returned. For that reason the callbacks
 * hold checked references or their own copies rather than locals. A builder leaves its root
 * inactive and stores what it made in the component or in the FormGame member it was registered
 * with.
 */
#include "scenes/booster_screen.h"

#include <string>


#include "boosters/booster_art.h"
#include "boosters/booster_drill.h"
#include "boosters/booster_hint.h"
#include "boosters/booster_offer.h"
#include "boosters/booster_screw.h"
#include "boosters/popup_phase_drill.h"
#include "boosters/popup_phase_screw.h"
#include "boosters/popup_show_hint.h"
#include "runtime/render/material.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_rect_transform.h"
#include "scenes/meta_popups.h"
#include "screens/popup_effect.h"
#include "screens/ui_kit.h"
#include "services/cut_out.h"

namespace boltfall {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// Tutorial overlay, reference pixels around the booster button.
constexpr float kSpotSize = 250;       // the lit circle
// At 290 against the 250 spotlight, the ring shows 20 pixels outside the lit circle on each side.
constexpr float kFrameSize = 290;      // the ring around it
constexpr float kDimSize = 7000;       // far past every screen edge wherever the button is
// With a height of 150 the arrow covers 175 to 325 above the button's centre, so it starts 30
// pixels outside the ring, whose edge is at 145.
constexpr float kArrowY = 250;         // arrow centre above the button
constexpr rt::Vec2 kArrowSize{120, 150};
// The caption covers 355 to 485, which leaves 30 pixels above the arrow. Move this together with
// kArrowY or the two overlap.
constexpr float kNoteY = 420;          // caption above the arrow
constexpr rt::Vec2 kNoteSize{620, 130};
// The spotlight writes this value and the dim tests for it. Both must use the same number or the
// hole in the dim disappears.
constexpr int kSpotStencil = 1;
// Phase panel: a strip between the level label and the board's top edge; it does not catch taps.
constexpr float kPhaseY = -437;
constexpr rt::Vec2 kPhaseSize{980, 150};
// Offer popups and the hint picture popup.
constexpr rt::Vec2 kOfferSize{860, 1040};
constexpr rt::Vec2 kHintPanelSize{900, 1440};
// The 1000 high picture well then ends 180 above the panel's bottom edge, leaving room for the
// time pill, whose top is at 138.
constexpr float kHintPictureY = -40;   // picture centre below the panel centre
constexpr rt::Vec2 kTimeSize{280, 96};

// The listener keeps a Ref instead of the raw pointer and tests it on each click, so a click does
// nothing once the reference is empty. The handler f is copied into the listener and may therefore
// be a temporary.
template <class T, class F>
void OnClick(rt::Button& button, T& target, F f) {
  rt::Ref<T> ref = &target;
  button.AddListener([ref, f] {
    if (ref) f(*ref);
  });
}

// The tutorial overlay of the drill or the remover: a darkened screen with a spotlight on the
// button, a ring that pops in, a caption and an arrow; a clear button over the spotlight.
template <class Booster, class Use>
rt::Button* BuildTutorial(rt::Engine& engine, rt::GameObject& canvas, Booster& booster, const std::string& caption, Use use) {
  // The object name joins "Tut" with the booster's own object name, which tells the two overlays
  // apart under their shared parent.
  rt::GameObject* root = kit::AddStretched(engine, canvas, "Tut" + booster.gameObject().name);
  booster.cutOutTut = root;
  // All the visible parts and the tap button hang under this holder and are placed relative to its
  // centre. Moving cutOutHolder onto the booster button therefore moves the whole overlay; here it
  // is left at the centre of the canvas.
  rt::GameObject* holder = kit::AddNode(engine, *root, "Holder", kit::kCentre, {0, 0}, {kSpotSize, kSpotSize});
  booster.cutOutHolder = holder->GetComponent<rt::RectTransform>();

  // The mask first: the dim drawn after it leaves its shape out.
  rt::Image* spot = kit::AddImage(engine, *holder, "Spot", SpotlightSprite(), kit::kCentre, {0, 0}, {kSpotSize, kSpotSize},
                                  rt::Color(1, 1, 1, 0));
  // The image has zero alpha, so it adds no colour and serves as a stencil shape. It gets a
  // material of its own because the stencil settings below are specific to this one image.
  spot->material = std::make_shared<rt::Material>("tutorial_spot");
  spot->material->stencilWrite = true;
  spot->material->stencilRef = kSpotStencil;
  rt::GameObject* dimGo = engine.CreateObject("Dim", &holder->transform());
  dimGo->AddComponent<rt::RectTransform>()->Place(kit::kCentre, {0, 0}, {kDimSize, kDimSize});
  // The dim is a child of the holder and moves with it, so its size has to cover the screen from
  // an off-centre position too: 7000 reaches 3500 pixels each way from the button.
  auto* dim = dimGo->AddComponent<CutOut>();
  dim->color = kit::palette::kDim;
  dim->material = std::make_shared<rt::Material>("tutorial_dim");
  dim->material->SetInt("_Stencil", kSpotStencil);

  rt::Image* frame = kit::AddImage(engine, *holder, "Frame", SpotRingSprite(), kit::kCentre, {0, 0},
                                   {kFrameSize, kFrameSize});
  booster.cutOutFrame = &frame->transform();
  rt::GameObject* tap = kit::AddNode(engine, *holder, "TutButton", kit::kCentre, {0, 0}, {kSpotSize, kSpotSize});
  // Fully transparent, so the lit button stays visible beneath it. It has the spotlight's size,
  // which makes the lit circle and the tap area match.
  auto* tapImage = tap->AddComponent<rt::Image>();
  tapImage->color = rt::Color(1, 1, 1, 0);
  auto* tapButton = tap->AddComponent<rt::Button>();
  OnClick(*tapButton, booster, use);

  rt::Image* arrow = kit::AddImage(engine, *holder, "Arrow", TutArrowSprite(), kit::kCentre, {0, kArrowY}, kArrowSize);
  booster.cutOutArrow = &arrow->transform();
  rt::Image* note = kit::AddImage(engine, *holder, "Note", kit::PanelSprite(), kit::kCentre, {0, kNoteY}, kNoteSize);
  note->type = rt::Image::Type::Sliced;
  rt::Text* label = kit::AddDarkLabel(engine, note->gameObject(), "Caption", caption, kit::kBodyFont, kit::kCentre,
                                      {0, 0}, {kNoteSize.x - 60, kNoteSize.y - 30});
  // Fits the caption to its box, which is 560 by 100 after the margins are taken off, so a longer
  // text does not need a larger note.
  kit::SetFitted(*label, caption, kit::kBodyFont);
  booster.cutOutNote = &note->gameObject();
  // Stays hidden after building; the caller stores the returned button, while the other parts are
  // already in the booster's cutOut fields.
  root->SetActive(false);
  return tapButton;
}

// Replaces the plain slot on a button with the real booster component and points the form's slot
// at it. The placeholder is looked up before the new component is added, because the new one is a
// BoosterSlot too and could be found in its place. Without the last assignment the form would
// still refer to the destroyed placeholder.
template <class Booster>
Booster* TakeOver(rt::Engine& engine, const BoosterButtonParts& parts, rt::Ref<BoosterSlot>& slot) {
  if (BoosterSlot* placeholder = parts.button->GetComponent<BoosterSlot>()) engine.Destroy(placeholder);
  auto* booster = parts.button->AddComponent<Booster>();
  booster->quantityGO = parts.quantityGO;
  booster->quantityText = parts.quantityText;
  booster->quantityAdd = parts.quantityAdd;
  slot = booster;
  return booster;
}

// A phase panel: what to do now, and a confirm button kept for a pending action.
template <class Panel, class Confirm>
Panel* BuildPhase(rt::Engine& engine, rt::GameObject& canvas, const std::string& name, Icon icon,
                  const std::string& text, Confirm confirm) {
  // The same root serves as both thisGO and popupGO, so the panel has no separate inner object to
  // show or hide.
  rt::GameObject* root = kit::AddStretched(engine, canvas, name);
  auto* panel = root->AddComponent<Panel>();
  panel->thisGO = root;
  panel->popupGO = root;
  rt::Image* face = kit::AddImage(engine, *root, "Panel", kit::PanelSprite(), kit::kTop, {0, kPhaseY}, kPhaseSize);
  face->type = rt::Image::Type::Sliced;
  kit::AddIcon(engine, face->gameObject(), icon, {0, 0.5f}, {95, 0}, 120);
  // The text box is 720 wide and shifted 70 to the right, so it starts 200 pixels from the panel's
  // left edge, clear of the icon, which ends at 155.
  panel->descriptGO = &kit::AddDarkLabel(engine, face->gameObject(), "Description", text, kit::kBodyFont, kit::kCentre,
                                         {70, 0}, {kPhaseSize.x - 260, 110})
                           ->gameObject();
  // Sits at the same position as the description, so the two are alternatives. It starts hidden
  // and the description starts visible; showing both would draw the button over the text.
  kit::ButtonParts ok = kit::AddButton(engine, face->gameObject(), "ConfirmBtn", ButtonStyle::Primary, "CONFIRM",
                                       Icon::Check, kit::kCentre, {70, 0}, {420, 116});
  OnClick(*ok.button, *panel, confirm);
  panel->confirmBtn = ok.go;
  ok.go->SetActive(false);
  root->SetActive(false);
  return panel;
}

// An offer: the booster's picture, one booster for a rewarded ad, and a close button. It opens
// with the medium-rectangle ad, so it sits above the ad's slot.
template <class Offer, class Watch>
Offer* BuildOffer(rt::Engine& engine, rt::GameObject& canvas, const std::string& name, const std::string& title,
                  Icon icon, const std::string& text, Watch watch) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, name, kOfferSize, title, kit::kAboveAdSlot);
  popup.root->AddComponent<PopupEffect>()->popupTf = &popup.panel->transform();
  auto* offer = popup.root->AddComponent<Offer>();
  offer->popupGO = popup.root;
  // The rays come before the icon because later siblings draw on top. Both share the centre {0,
  // -350}, so they must be moved together.
  kit::AddImage(engine, *popup.panel, "Rays", kit::RaysSprite(), kit::kTop, {0, -350}, {560, 560},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.75f));
  kit::AddIcon(engine, *popup.panel, icon, kit::kTop, {0, -350}, 300);
  kit::AddDarkLabel(engine, *popup.panel, "Text", text, kit::kBodyFont, kit::kTop, {0, -660}, {700, 110});
  kit::ButtonParts get = kit::AddButton(engine, *popup.panel, "WatchBtn", ButtonStyle::Ads, "GET 1 FREE", Icon::Ad,
                                        kit::kBottom, {0, 150}, {560, 160});
  // The handler is passed in because each offer class has its own name for the ad method, while
  // Close is common to them and can be bound here.
  OnClick(*get.button, *offer, watch);
  kit::ButtonParts close = kit::AddCloseButton(engine, *popup.panel);
  OnClick(*close.button, *offer, [](Offer& o) { o.Close(); });
  popup.root->SetActive(false);
  return offer;
}

PopupShowHint* BuildShowHint(rt::Engine& engine, rt::GameObject& canvas) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, "PopupShowHint", kHintPanelSize, "HINT");
  popup.root->AddComponent<PopupEffect>()->popupTf = &popup.panel->transform();
  auto* show = popup.root->AddComponent<PopupShowHint>();
  show->popupHint = popup.root;
  rt::Image* well = kit::AddWell(engine, *popup.panel, "PictureWell", kit::kCentre, {0, kHintPictureY}, {780, 1000});
  // Created without a sprite, since the picture depends on the level. The 720 by 936 image leaves
  // a margin of 30 at the sides and 32 at top and bottom inside the well.
  show->hintImg = kit::AddImage(engine, well->gameObject(), "HintImg", nullptr, kit::kCentre, {0, 0}, {720, 936});
  rt::Image* time = kit::AddImage(engine, *popup.panel, "TimeHolder", kit::PillSprite(), kit::kBottom, {0, 90}, kTimeSize);
  time->type = rt::Image::Type::Sliced;
  kit::AddIcon(engine, time->gameObject(), Icon::Clock, {0, 0.5f}, {50, 2}, 64);
  // The starting text comes from the component's own formatter and duration, so a change to
  // kShowSeconds shows here without a second edit.
  show->timeCountText =
      kit::AddLabel(engine, time->gameObject(), "Time", PopupShowHint::TimeText(PopupShowHint::kShowSeconds), 54,
                    kit::kCentre, {26, 0}, {kTimeSize.x - 80, kTimeSize.y});
  // Keeps the pill itself, which is the parent of the clock icon and the count, so that the three
  // can be shown or hidden together.
  show->timeHolder = &time->gameObject();
  kit::ButtonParts close = kit::AddCloseButton(engine, *popup.panel);
  OnClick(*close.button, *show, [](PopupShowHint& s) { s.Close(); });
  popup.root->SetActive(false);
  return show;
}

// Has the parameter list AddLazyPopup expects of a builder and delivers its result by setting the
// form member, not by returning it.
void BuildPhaseDrill(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  form.popupPhaseDrill = BuildPhase<PopupPhaseDrill>(engine, canvas, "PopupPhaseDrill", Icon::Drill,
                                                     "Tap a free spot on the board to drill a new hole.",
                                                     [](PopupPhaseDrill& p) { p.ConfirmDrill(); });
}

// Reuses the common phase panel and then adds a second description and confirm button for
// super-hard mode. The additions share the places of the normal ones and start hidden, so a mode
// change is a matter of switching objects on and off.
void BuildPhaseScrew(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  auto* phaseScrew = BuildPhase<PopupPhaseScrew>(engine, canvas, "PopupPhaseScrew", Icon::Screw,
                                                 "Tap the screw you want to take off the board.",
                                                 [](PopupPhaseScrew& p) { p.ConfirmRemoveScrew(); });
  // Super-hard mode's own words and confirm button, in the same places.
  rt::GameObject& face = phaseScrew->descriptGO->transform().parent()->gameObject();
  // BuildPhase does not return the panel image, so it is reached as the description's parent.
  // Wrapping the description in another object there would make these parts land inside the
  // wrapper.
  rt::Text* hard = kit::AddDarkLabel(engine, face, "DescriptionSuperHard", "Tap any screw to take it off. Beat the clock!",
                                     kit::kBodyFont, kit::kCentre, {70, 0}, {kPhaseSize.x - 260, 110});
  hard->gameObject().SetActive(false);
  phaseScrew->descriptSuperHardGO = &hard->gameObject();
  kit::ButtonParts hardOk = kit::AddButton(engine, face, "ConfirmSuperHardBtn", ButtonStyle::Danger, "CONFIRM",
                                           Icon::Check, kit::kCentre, {70, 0}, {420, 116});
  // Both confirm buttons call the same method; they differ in style, not in what a tap does.
  OnClick(*hardOk.button, *phaseScrew, [](PopupPhaseScrew& p) { p.ConfirmRemoveScrew(); });
  hardOk.go->SetActive(false);
  phaseScrew->confirmSuperHardBtn = hardOk.go;
  // Set last, so the form receives the panel with its super-hard parts already filled in.
  form.popupPhaseScrew = phaseScrew;
}

}  // namespace

// Each button object must already carry an rt::Button, because the looked-up pointer is
// dereferenced at once. The returned struct holds just the booster components; the popups are
// reached through the form's members after they have been built.
BoosterScreenParts BuildBoosters(rt::Engine& engine, FormGame& form, const BoosterButtonParts& drill,
                                 const BoosterButtonParts& screw, const BoosterButtonParts& hint,
                                 rt::GameObject& popupCanvas, HintPicturesPtr allHints,
                                 HintPicturesPtr allSuperHardHints) {
  BoosterScreenParts parts;
  rt::GameObject* tutorials = engine.CreateObject("BoosterTutorialCanvas");
  tutorials->AddComponent<rt::Canvas>()->sortingOrder = kBoosterTutorialOrder;
  rt::GameObject* tutorialRoot = kit::AddStretched(engine, *tutorials, "Tutorials");

  parts.drill = TakeOver<BoosterDrill>(engine, drill, form.boosterDrill);
  parts.drill->drillButton = drill.button->GetComponent<rt::Button>();
  OnClick(*parts.drill->drillButton, *parts.drill, [](BoosterDrill& b) { b.UseBoosterDrill(); });
  // The tutorial overlays are built when their tutorial first starts.
  parts.drill->buildTutorial = [root = rt::Ref<rt::GameObject>(tutorialRoot), drill = rt::Ref<BoosterDrill>(parts.drill)] {
    // This runs when the tutorial starts, by which time the canvas or the booster may be gone. In
    // that case nothing is built and drillTutButton stays as it was.
    if (!root || !drill) return;
    // The engine is taken from the root object so that the callback need not capture the reference
    // passed to BuildBoosters.
    drill->drillTutButton = BuildTutorial(root->engine(), *root.get(), *drill.get(), "Drill a new hole - free!",
                                          [](BoosterDrill& b) { b.UseBoosterDrillTut(); });
  };

  // Same steps as for the drill: take the button over first, then bind the click, then leave the
  // overlay to the callback.
  parts.screw = TakeOver<BoosterScrew>(engine, screw, form.boosterScrew);
  parts.screw->screwButton = screw.button->GetComponent<rt::Button>();
  OnClick(*parts.screw->screwButton, *parts.screw, [](BoosterScrew& b) { b.UseBoosterScrew(); });
  parts.screw->buildTutorial = [root = rt::Ref<rt::GameObject>(tutorialRoot), screw = rt::Ref<BoosterScrew>(parts.screw)] {
    if (!root || !screw) return;
    screw->screwTutButton = BuildTutorial(root->engine(), *root.get(), *screw.get(), "Take one screw off - free!",
                                          [](BoosterScrew& b) { b.UseBoosterScrewTut(); });
  };

  // The hint gets no tutorial overlay here; what it needs instead is the two picture sets.
  parts.hint = TakeOver<BoosterHint>(engine, hint, form.boosterHint);
  parts.hint->hintButton = hint.button->GetComponent<rt::Button>();
  // Copied, not moved, because the same pointers are needed again for the picture popup. This must
  // stay ahead of the std::move calls below, after which the parameters no longer hold the
  // pictures.
  parts.hint->allHints = allHints;
  parts.hint->allSuperHardHints = allSuperHardHints;
  OnClick(*parts.hint->hintButton, *parts.hint, [](BoosterHint& b) { b.UseBoosterHint(); });

  // The phase panels, the offers and the hint picture popup are built when first opened.
  using metascene::AddLazyPopup;
  // The member pointer and the builder belong together: the builder has to set the very FormGame
  // member named beside it. The same pairing holds for the registrations that follow.
  AddLazyPopup(form, popupCanvas, "PopupPhaseDrill", &FormGame::popupPhaseDrill, BuildPhaseDrill);
  AddLazyPopup(form, popupCanvas, "PopupPhaseScrew", &FormGame::popupPhaseScrew, BuildPhaseScrew);
  AddLazyPopup(form, popupCanvas, "PopupDrill", &FormGame::popupDrill, [](rt::Engine& e, FormGame& f, rt::GameObject& c) {
    f.popupDrill = BuildOffer<PopupDrill>(e, c, "PopupDrill", "FREE DRILL", Icon::Drill,
                                          "Watch a short video to get 1 drill.", [](PopupDrill& p) { p.AdsDrill(); });
  });
  AddLazyPopup(form, popupCanvas, "PopupScrew", &FormGame::popupScrew, [](rt::Engine& e, FormGame& f, rt::GameObject& c) {
    f.popupScrew = BuildOffer<PopupScrew>(e, c, "PopupScrew", "FREE REMOVER", Icon::Screw,
                                          "Watch a short video to get 1 screw remover.",
                                          [](PopupScrew& p) { p.AdsScrew(); });
  });
  AddLazyPopup(form, popupCanvas, "PopupHint", &FormGame::popupHint, [](rt::Engine& e, FormGame& f, rt::GameObject& c) {
    f.popupHint = BuildOffer<PopupHint>(e, c, "PopupHint", "FREE HINT", Icon::Hint,
                                        "Watch a short video to get 1 hint.", [](PopupHint& p) { p.AdsHint(); });
  });
  AddLazyPopup(form, popupCanvas, "PopupShowHint", &FormGame::popupShowHint,
               [allHints = std::move(allHints), allSuperHardHints = std::move(allSuperHardHints)](
                   rt::Engine& e, FormGame& f, rt::GameObject& c) {
                 PopupShowHint* show = BuildShowHint(e, c);
                 // Copied out of the captures, so the builder still holds its pictures if it is
                 // run again.
                 show->allHints = allHints;
                 show->allSuperHardHints = allSuperHardHints;
                 // Assigned after both picture sets, so the popup is complete by the time the form
                 // can reach it.
                 f.popupShowHint = show;
               });
  return parts;
}

}  // namespace boltfall
