#pragma once
#include "engine/scene/Component.h"

namespace sn {

class AdSimulator;
class Node;
class Image;
class Text;
class Canvas;

// The simulated network's face on screen and its clock: each frame it advances the network, then
// shows the full-screen ad over everything (an "Ad" label, the countdown, skip, then close) and
// the banner strip along the bottom. It lives on a node of the persistent root and builds its
// elements with the engine's own interface widgets, on canvases above the game's.
class AdOverlay : public Behaviour {
  public:
    // Above every canvas of the game.
    static constexpr int kSortOrder = 30000;

    explicit AdOverlay(AdSimulator& network) : network_(&network) {}

    void OnCreated() override;
    void OnFrame() override;
    // The network is going away: from now on this draws and advances nothing.
    void Detach();

    // The elements, for tests and screenshots.
    Node* Screen() const { return screen_; }
    Node* SkipButton() const { return skip_; }
    Node* CloseButton() const { return close_; }
    Node* Banner() const { return banner_; }
    Text* CountdownText() const { return countdown_; }

  private:
    void Build();
    void Sync();

    AdSimulator* network_;
    Canvas* canvas_ = nullptr;
    Node* screen_ = nullptr;
    Node* screenSafe_ = nullptr;
    Node* skip_ = nullptr;
    Node* close_ = nullptr;
    Node* banner_ = nullptr;
    Text* kind_ = nullptr;
    Text* unit_ = nullptr;
    Text* countdown_ = nullptr;
    Text* bannerUnit_ = nullptr;
    Image* progress_ = nullptr;
};

}  // namespace sn
