#pragma once
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/AdDelivery.h"
#include "engine/adsdk/AdKnobs.h"
#include "engine/adsdk/AdNetwork.h"
#include "engine/core/Object.h"

namespace sn {

class Engine;
class AdOverlay;

// The ad network every build runs against: it fills loads after a latency, shows a full-screen ad
// with a countdown over the game (drawn by AdOverlay), a banner strip at the bottom, and sends
// its notifications from a thread of its own, as a real network does. The knobs give it a real
// network's faults. Everything but the notifications happens on the main loop, on real time.
class AdSimulator : public AdNetwork {
  public:
    AdSimulator(Engine& engine, const AdKnobs& knobs);
    ~AdSimulator() override;

    // The knobs may change at any time; loads and shows started afterwards follow them.
    AdKnobs& Knobs() { return knobs_; }
    const AdKnobs& Knobs() const { return knobs_; }

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void RunOnMainLoop(std::function<void()> action) override;
    Reachability InternetReachability() const override;
    std::string TestUnitId(AdFormat format) const override;

    // Once per frame on the main loop: finishes the loads that are due, counts the ad on screen
    // down, lets the headless viewer act, then delivers what it sent and waits until it has been.
    void Update();

    // The full-screen ad on screen, for the overlay.
    bool IsShowing() const { return showing_ != nullptr; }
    AdFormat ShowingFormat() const;
    const std::string& ShowingUnit() const;
    // Seconds until the ad can be closed with its reward; 0 once the countdown has run.
    double CountdownLeft() const;
    // The viewer's buttons: Close ends an ad whose countdown has run (and earns a rewarded ad's
    // reward); before that it does nothing. Skip ends it at once without a reward.
    void Close();
    void Skip();

    // A loaded banner that is shown, and no full-screen ad over it.
    bool BannerVisible() const;
    const std::string& BannerUnit() const;

    // What tests look at: loads started per format, and the thread the last notification came on.
    int LoadsStarted(AdFormat format) const { return loads_[size_t(format)]; }
    std::thread::id LastDeliveryThread() const;

  protected:
    void Track(const std::shared_ptr<Ad>& ad) override;
    void Load(Ad& ad) override;
    void Destroy(Ad& ad) override;
    void SetBannerShown(BannerView& banner, bool shown) override;
    bool IsLoaded(const FullScreenAd& ad) const override;
    void Show(FullScreenAd& ad) override;

  private:
    struct Entry {
        std::weak_ptr<Ad> ad;
        Ad* raw = nullptr;
        bool loading = false;
        bool loaded = false;
        bool shown = false;  // a banner: asked to show; a full-screen ad: already shown once
        double loadDue = 0.0;
    };
    Entry* Find(const Ad& ad);
    const Entry* Find(const Ad& ad) const;
    void FinishLoad(Entry& e);
    void EndShowing(bool watched);
    // Notifications wait in the outbox until the end of the network's frame, then go out in the
    // order sent: what one frame sends reaches the main loop at the start of the next.
    void Send(std::function<void()> notification);
    void Deliver();
    void EnsureOverlay();
    double Now() const;

    Engine& engine_;
    AdKnobs knobs_;
    std::vector<Entry> ads_;
    std::shared_ptr<FullScreenAd> showing_;
    double showingSince_ = 0.0;
    bool rewardSent_ = false;
    int rewardedLoads_ = 0;
    int loads_[3] = {0, 0, 0};
    struct PendingInit {
        double due = 0.0;
        std::function<void(const InitializationStatus&)> onComplete;
    };
    std::vector<PendingInit> inits_;
    std::mt19937 fillRandom_{20241224u};
    Weak<AdOverlay> overlay_;
    std::vector<std::function<void()>> outbox_;
    std::shared_ptr<std::thread::id> lastThread_ = std::make_shared<std::thread::id>();
    std::shared_ptr<std::mutex> lastThreadMutex_ = std::make_shared<std::mutex>();
    // Last: the delivery thread stops first, while everything its notifications touch is alive.
    std::unique_ptr<AdDelivery> delivery_;
};

}  // namespace sn
