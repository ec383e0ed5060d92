/*
 * Draws the simulated network's ads with the engine's own widgets and drives that network's clock.
 * The elements are built once, under a single canvas; after that they are only shown, hidden and
 * refilled from what the network reports. Each frame updates the network first and copies its
 * state to the screen second, so a countdown that ends shows in the same frame. Taps go the other
 * way: a button calls the network, and a later sync shows the outcome. The banner's height is also
 * passed to the engine's screen, in pixels.
 */
#include "engine/adsdk/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {
namespace {

constexpr glm::vec4 kBackdrop{0.09f, 0.10f, 0.15f, 1.0f};
constexpr glm::vec4 kBadge{1.0f, 0.80f, 0.16f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCard{0.27f, 0.52f, 0.93f, 1.0f};
constexpr glm::vec4 kBannerBack{0.95f, 0.95f, 0.96f, 1.0f};

// The anchor doubles as the pivot, so the offset runs from a point of the parent to the same point
// of the element: {1, 1} with {-40, -40} puts the top right corner 40 units in from the parent's.
Node* Rect(Node* parent, const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Node* n = parent->CreateChild(name);
    auto* r = n->AddComponent<UiRect>(size);
    r->SetAnchor(anchor);
    r->SetPivot(anchor);
    n->SetLocalPosition({offset, 0.0f});
    return n;
}

// Leaves raycastTarget at its default; callers adding mere decoration turn it off on the returned
// image, so it takes no taps.
Image* Fill(Node* n, glm::vec4 color) {
    auto* img = n->AddComponent<Image>();
    img->color = color;
    return img;
}

// The offset is measured from the parent's centre. A caller that needs another edge moves the
// anchor afterwards, as the countdown does.
Text* Label(Node* parent, const char* name, glm::vec2 offset, glm::vec2 size, const std::string& text,
            float fontSize, glm::vec4 color, bool bold = false) {
    Node* n = Rect(parent, name, {0.5f, 0.5f}, offset, size);
    auto* t = n->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

// The network's "Ad" mark, on both kinds of ad.
void Badge(Node* parent, glm::vec2 anchor, glm::vec2 offset, float height) {
    // Everything scales with the height: 64 gives a mark 115.2 wide with text of size 44.8.
    Node* badge = Rect(parent, "Badge", anchor, offset, {height * 1.8f, height});
    Fill(badge, kBadge)->raycastTarget = false;
    Label(badge, "Label", {0.0f, 0.0f}, {height * 1.8f, height}, "Ad", height * 0.7f, kInk, true);
}

}  // namespace

void AdOverlay::OnCreated() {
    Build();
    // Hides what was just built unless an ad is already up, instead of leaving it visible until
    // the first frame.
    Sync();
}

// The elements are tested because they are null until OnCreated has run. With network_ null, later
// syncs keep everything hidden and set the banner height back to zero.
void AdOverlay::Detach() {
    network_ = nullptr;
    if (screen_) screen_->SetActive(false);
    if (screenSafe_) screenSafe_->SetActive(false);
    if (banner_) banner_->SetActive(false);
}

void AdOverlay::Build() {
    Node* root = GetNode().CreateChild("AdCanvas");
    canvas_ = root->AddComponent<Canvas>();
    canvas_->sortOrder = kSortOrder;

    // The full-screen ad: the backdrop covers the whole screen and takes every tap that is not on
    // its own buttons; what it shows and its buttons stand on the safe area, clear of a notch or
    // a home indicator.
    screen_ = root->CreateChild("Screen");
    screen_->AddComponent<UiRect>()->Stretch();
    Fill(screen_, kBackdrop);
    // A sibling of the backdrop, not its child, so it can follow the safe area while the backdrop
    // fills the screen. The two must therefore be shown and hidden together.
    screenSafe_ = root->CreateChild("ScreenSafe");
    auto* safeRect = screenSafe_->AddComponent<UiRect>();
    safeRect->Stretch();
    safeRect->SetSafeArea(true);
    Node* safe = screenSafe_;
    Badge(safe, {0.0f, 1.0f}, {40.0f, -50.0f}, 64.0f);
    Node* top = Rect(safe, "Kind", {0.5f, 1.0f}, {0.0f, -50.0f}, {560.0f, 64.0f});
    kind_ = top->AddComponent<Text>();
    kind_->fontSize = 40.0f;
    kind_->color = glm::vec4(kWhite.r, kWhite.g, kWhite.b, 0.8f);

    Node* card = Rect(safe, "Card", {0.5f, 0.5f}, {0.0f, 80.0f}, {860.0f, 860.0f});
    Fill(card, kCard)->raycastTarget = false;
    Label(card, "Headline", {0.0f, 150.0f}, {800.0f, 140.0f}, "Test ad", 110.0f, kWhite, true);
    Label(card, "Body", {0.0f, -10.0f}, {800.0f, 70.0f}, "A simulated advertisement", 44.0f, kWhite);
    unit_ = Label(card, "Unit", {0.0f, -300.0f}, {800.0f, 50.0f}, "", 30.0f,
                  glm::vec4(kWhite.r, kWhite.g, kWhite.b, 0.7f));
    // On a screen on its side the card is low and wide, clear of the countdown below it.
    UiRect::Wide wideCard;
    wideCard.sizeDelta = glm::vec2(1300.0f, 520.0f);
    wideCard.shift = glm::vec2(0.0f, 30.0f);
    card->GetComponent<UiRect>()->SetWidePlacement(wideCard);
    // The wide card reaches only 260 below its centre, while the unit line sits at -300; a shift
    // of 120 brings it to -180, back on the card.
    UiRect::Wide wideUnit;
    wideUnit.shift = glm::vec2(0.0f, 120.0f);
    unit_->GetNode().GetComponent<UiRect>()->SetWidePlacement(wideUnit);

    Node* bar = Rect(safe, "Progress", {0.5f, 0.0f}, {0.0f, 200.0f}, {860.0f, 18.0f});
    Fill(bar, glm::vec4(1.0f, 1.0f, 1.0f, 0.2f))->raycastTarget = false;
    Node* fillNode = bar->CreateChild("Fill");
    fillNode->AddComponent<UiRect>()->Stretch();
    progress_ = Fill(fillNode, kBadge);
    progress_->raycastTarget = false;
    progress_->type = Image::Type::Filled;
    progress_->fillMethod = Image::FillMethod::Horizontal;
    countdown_ = Label(safe, "Countdown", {0.0f, 0.0f}, {900.0f, 70.0f}, "", 44.0f, kWhite);
    // Only the anchor moves to the bottom edge; the pivot stays in the middle. The text thus spans
    // 255 to 325 above that edge, clear of the progress bar at 200 to 218.
    countdown_->GetNode().GetComponent<UiRect>()->SetAnchor({0.5f, 0.0f});
    countdown_->GetNode().SetLocalPosition({0.0f, 290.0f, 0.0f});

    AdOverlay* self = this;
    // Both buttons get the same corner and size, so just one of them may be active at a time; Sync
    // sees to that.
    auto button = [self](const char* name, const char* text, glm::vec4 back, glm::vec4 ink, bool closes) {
        // 44 CSS px and more on a phone, as every target of the game.
        Node* b = Rect(self->screenSafe_, name, {1.0f, 1.0f}, {-40.0f, -40.0f}, {260.0f, 140.0f});
        auto* img = Fill(b, back);
        Label(b, "Label", {0.0f, 0.0f}, {260.0f, 140.0f}, text, 44.0f, ink, true);
        auto* btn = b->AddComponent<Button>();
        btn->targetGraphic = static_cast<Graphic*>(img);
        btn->AddListener([self, closes] {
            // Read at the moment of the tap, so a tap after Detach does nothing.
            if (!self->network_) return;
            if (closes)
                self->network_->Close();
            else
                self->network_->Skip();
        });
        return b;
    };
    skip_ = button("Skip", "Skip", glm::vec4(1.0f, 1.0f, 1.0f, 0.25f), kWhite, false);
    close_ = button("Close", "Close", kWhite, kInk, true);

    // The banner: a strip as wide as the safe area along its bottom edge, so a home indicator or
    // a rounded corner never covers it (the game shows through below it, as under a real one).
    banner_ = root->CreateChild("Banner");
    // With the anchors spread from 0 to 1 across, a width delta of 0 means the full width of the
    // area. The height of 100 lasts until Sync sets the real one.
    auto* br = banner_->AddComponent<UiRect>(glm::vec2(0.0f, 100.0f));
    br->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    br->SetPivot({0.5f, 0.0f});
    br->SetSafeArea(true);
    br->SetUnderBanner(true);
    Fill(banner_, kBannerBack);
    Node* line = Rect(banner_, "Edge", {0.5f, 1.0f}, {0.0f, 0.0f}, {4000.0f, 3.0f});
    Fill(line, glm::vec4(0.0f, 0.0f, 0.0f, 0.15f))->raycastTarget = false;
    Badge(banner_, {0.0f, 0.5f}, {24.0f, 0.0f}, 40.0f);
    Text* headline =
        Label(banner_, "Headline", {0.0f, 12.0f}, {700.0f, 46.0f}, "Test banner ad", 36.0f, kInk, true);
    (void)headline;
    bannerUnit_ = Label(banner_, "Unit", {0.0f, -24.0f}, {700.0f, 30.0f}, "", 24.0f,
                        glm::vec4(kInk.r, kInk.g, kInk.b, 0.6f));
}

void AdOverlay::OnFrame() {
    if (network_) network_->Update();
    Sync();
}

void AdOverlay::Sync() {
    const bool showing = network_ && network_->IsShowing();
    if (screen_ && screen_->ActiveSelf() != showing) screen_->SetActive(showing);
    if (screenSafe_ && screenSafe_->ActiveSelf() != showing) screenSafe_->SetActive(showing);
    if (showing) {
        const bool rewarded = network_->ShowingFormat() == AdFormat::Rewarded;
        const double left = network_->CountdownLeft();
        const double total = network_->Knobs().countdown;
        // Rounded up, so 4.2 seconds left reads 5, and 0 never appears while the countdown still
        // runs.
        const int seconds = int(std::ceil(left));
        kind_->text = rewarded ? "Rewarded ad" : "Interstitial ad";
        unit_->text = network_->ShowingUnit();
        if (left > 0.0)
            countdown_->text =
                rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Close in {} s", seconds);
        else
            countdown_->text = rewarded ? "Reward earned" : "You can close the ad";
        // With a total of 5 and 2 seconds left the bar is 0.6 full; a countdown of zero counts as
        // full and avoids the division.
        progress_->SetFillAmount(total > 0.0 ? float(1.0 - left / total) : 1.0f);
        skip_->SetActive(left > 0.0);
        close_->SetActive(left <= 0.0);
    }
    const bool banner = network_ && network_->BannerVisible();
    if (banner_ && banner_->ActiveSelf() != banner) banner_->SetActive(banner);
    // Cleared whenever no banner is visible, which includes the time a full-screen ad covers it,
    // so the safe area gets its space back.
    if (!banner) GetEngine().screen.bannerHeight = 0.0f;
    if (banner) {
        bannerUnit_->text = network_->BannerUnit();
        // A smart banner: 50 points high on a phone, 90 on a screen wider than 728 points, and 32
        // on one at most 400 points tall (a phone on its side).
        const Engine& e = GetEngine();
        const float dpi = e.screen.dpiScale > 0.0f ? e.screen.dpiScale : 1.0f;
        // The height test comes first: a screen of 2532 by 1170 pixels at scale 3 is 844 by 390
        // points, and gets 32 although it is wider than 728. Upright, the same screen gets 50.
        const float points = float(e.screen.height) / dpi <= 400.0f ? 32.0f
                             : float(e.screen.width) / dpi > 728.0f ? 90.0f
                                                                    : 50.0f;
        const float scale = canvas_->ScaleFactor() > 0.0f ? canvas_->ScaleFactor() : 1.0f;
        UiRect* rect = banner_->GetComponent<UiRect>();
        // The rect is sized in canvas units, bannerHeight in pixels: 50 points at a dpi scale of 3
        // are 150 pixels, or 100 units on a canvas scaled by 1.5.
        rect->SetSizeDelta({rect->SizeDelta().x, points * dpi / scale});
        GetEngine().screen.bannerHeight = points * dpi;
    }
}

}  // namespace sn
