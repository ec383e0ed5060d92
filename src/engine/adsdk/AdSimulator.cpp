/*
 * Plays the part of an ad network in step with the main loop. Calls on ad objects mostly record a
 * state or a due time; Update, run each frame by the overlay, completes what is due, moves the ad
 * on screen along and hands over the notifications. Those collect in an outbox and leave as one
 * batch in the order sent. At most one full-screen ad shows at a time, kept alive by showing_, and
 * input stays modal for as long. The ad list itself holds only weak references, so an entry may
 * expire between frames.
 */
#include "engine/adsdk/AdSimulator.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/adsdk/AdOverlay.h"
#include "engine/core/Log.h"

namespace sn {
namespace {

// How long the headless viewer who skips watches before skipping (at most half the countdown).
constexpr double kSkipAfter = 1.0;

}  // namespace

AdSimulator::AdSimulator(Engine& engine, const AdKnobs& knobs)
    : engine_(engine), knobs_(knobs), delivery_(std::make_unique<AdDelivery>(true)) {}

AdSimulator::~AdSimulator() {
    delivery_.reset();
    // The overlay sits on a node of the persistent root and may outlive this object, so it has to
    // let go of its pointer here.
    if (AdOverlay* o = overlay_.get()) o->Detach();
}

double AdSimulator::Now() const {
    return engine_.time.RealTime();
}

void AdSimulator::Send(std::function<void()> notification) {
    // The wrapper captures the shared pointers and not this object. The lock ends before the
    // handler runs, so a handler may call LastDeliveryThread without deadlocking on the same
    // mutex.
    auto last = lastThread_;
    auto mutex = lastThreadMutex_;
    auto wrapped = [last, mutex, fn = std::move(notification)] {
        {
            std::lock_guard<std::mutex> lock(*mutex);
            *last = std::this_thread::get_id();
        }
        fn();
    };
    outbox_.push_back(std::move(wrapped));
}

void AdSimulator::Deliver() {
    std::vector<std::function<void()>> batch;
    // On the main-thread setting a handler may show or close an ad and so add to the outbox during
    // the loop. Swapping keeps the iteration valid and leaves such additions for the next frame's
    // batch.
    batch.swap(outbox_);
    for (auto& fn : batch) {
        if (knobs_.thread == AdKnobs::Thread::Main)
            fn();
        else
            delivery_->Send(std::move(fn));
    }
    // The main loop stands still until the worker has run the batch, so handlers do not overlap
    // with the game's frame. A handler that blocked waiting for the main loop would therefore hang
    // both.
    delivery_->WaitIdle();
}

std::thread::id AdSimulator::LastDeliveryThread() const {
    std::lock_guard<std::mutex> lock(*lastThreadMutex_);
    return *lastThread_;
}

void AdSimulator::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    EnsureOverlay();
    // Every call completes, as a real network's does once it is up.
    inits_.push_back({Now() + knobs_.latency, std::move(onComplete)});
}

void AdSimulator::RunOnMainLoop(std::function<void()> action) {
    engine_.Post(std::move(action));
}

Reachability AdSimulator::InternetReachability() const {
    if (knobs_.offline || !engine_.app.networkReachable) return Reachability::NotReachable;
    return Reachability::ViaLocalAreaNetwork;
}

std::string AdSimulator::TestUnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return "sim-test/banner";
        case AdFormat::Interstitial:
            return "sim-test/interstitial";
        case AdFormat::Rewarded:
            return "sim-test/rewarded";
    }
    return {};
}

void AdSimulator::Track(const std::shared_ptr<Ad>& ad) {
    // Forget the objects nobody holds any more before adding one.
    std::erase_if(ads_, [](const Entry& e) { return e.ad.expired(); });
    Entry e;
    e.ad = ad;
    e.raw = ad.get();
    // A banner shows as soon as it has loaded, unless hidden.
    e.shown = ad->Format() == AdFormat::Banner;
    ads_.push_back(e);
}

// The address alone is not enough, since a new ad can be allocated where a dead one was; the
// expiry test rules out the stale entry. The result points into ads_, so it must not be kept
// across Track or Destroy, which add and erase entries.
AdSimulator::Entry* AdSimulator::Find(const Ad& ad) {
    for (Entry& e : ads_)
        if (e.raw == &ad && !e.ad.expired()) return &e;
    return nullptr;
}

const AdSimulator::Entry* AdSimulator::Find(const Ad& ad) const {
    return const_cast<AdSimulator*>(this)->Find(ad);
}

void AdSimulator::Load(Ad& ad) {
    EnsureOverlay();
    Entry* e = Find(ad);
    if (!e || ad.Destroyed()) return;
    ++loads_[size_t(ad.Format())];
    // Loading again restarts the latency and discards the earlier result, so a visible banner
    // disappears until the new load fills. The shown flag is left alone: a full-screen ad that has
    // been shown stays unshowable even after another load.
    e->loading = true;
    e->loaded = false;
    e->loadDue = Now() + knobs_.latency;
}

void AdSimulator::FinishLoad(Entry& e) {
    e.loading = false;
    std::shared_ptr<Ad> ad = e.ad.lock();
    if (!ad) return;
    AdError error;
    // The order of these tests matters. An offline load does not use up one of the forced
    // failures, and neither kind of failure draws a random number. With fail=2 the first two
    // rewarded loads finished online fail and the third goes on to the fill test. The draw lies
    // from 0 up to but not including 1, so a fill of 1 always passes and 0 never does.
    if (InternetReachability() == Reachability::NotReachable) {
        error = {2, "network unreachable"};
    } else if (ad->Format() == AdFormat::Rewarded && rewardedLoads_++ < knobs_.fail) {
        error = {0, "internal error"};
    } else if (std::uniform_real_distribution<double>(0.0, 1.0)(fillRandom_) >= knobs_.fill) {
        error = {3, "no fill"};
    }
    // The message marks the failure, because the internal error uses the number 0 and could not be
    // told apart by it.
    if (error.message.empty()) {
        e.loaded = true;
        // The captured pointer keeps the ad alive until delivery, and the flag is read only then,
        // so an ad destroyed in between stays silent.
        Send([ad] {
            if (!ad->Destroyed()) ad->OnAdLoaded.Raise();
        });
    } else {
        Send([ad, error] {
            if (!ad->Destroyed()) ad->OnAdFailedToLoad.Raise(error);
        });
    }
}

void AdSimulator::Destroy(Ad& ad) {
    // Destroying the ad on screen sends no closed notification, but modal input must be released
    // here, as EndShowing will not run for it.
    if (showing_.get() == &ad) {
        showing_.reset();
        engine_.input.SetModal(false);
    }
    std::erase_if(ads_, [&](const Entry& e) { return e.raw == &ad || e.ad.expired(); });
}

void AdSimulator::SetBannerShown(BannerView& banner, bool shown) {
    EnsureOverlay();
    if (Entry* e = Find(banner)) e->shown = shown;
}

bool AdSimulator::BannerVisible() const {
    // A full-screen ad covers the banner too.
    return !showing_ && !BannerUnit().empty();
}

const std::string& AdSimulator::BannerUnit() const {
    static const std::string none;
    // Entries stay in the order the ads were made, so the oldest banner that qualifies wins.
    for (const Entry& e : ads_) {
        auto ad = e.ad.lock();
        if (ad && !ad->Destroyed() && ad->Format() == AdFormat::Banner && e.loaded && e.shown)
            return ad->UnitId();
    }
    return none;
}

bool AdSimulator::IsLoaded(const FullScreenAd& ad) const {
    const Entry* e = Find(ad);
    return e && e->loaded && !e->shown && !ad.Destroyed();
}

void AdSimulator::Show(FullScreenAd& ad) {
    Entry* e = Find(ad);
    // IsLoaded does not look at showing_, so it can be true while another ad covers the screen;
    // Show then does nothing and the ad keeps its loaded state for a later call.
    if (showing_ || !e || !e->loaded || e->shown || ad.Destroyed()) return;
    e->shown = true;
    e->loaded = false;
    showing_ = std::static_pointer_cast<FullScreenAd>(e->ad.lock());
    showingSince_ = Now();
    rewardSent_ = false;
    engine_.input.SetModal(true);
    EnsureOverlay();
    auto shown = showing_;
    Send([shown] {
        if (!shown->Destroyed()) shown->OnAdOpening.Raise();
    });
}

AdFormat AdSimulator::ShowingFormat() const {
    return showing_ ? showing_->Format() : AdFormat::Interstitial;
}

const std::string& AdSimulator::ShowingUnit() const {
    static const std::string none;
    return showing_ ? showing_->UnitId() : none;
}

double AdSimulator::CountdownLeft() const {
    if (!showing_) return 0.0;
    // Shown at 10 s with a countdown of 5, this gives 3 at 12 s and 0 from 15 s on.
    return std::max(0.0, showingSince_ + knobs_.countdown - Now());
}

void AdSimulator::Close() {
    if (!showing_ || CountdownLeft() > 0.0) return;
    EndShowing(true);
}

void AdSimulator::Skip() {
    if (!showing_) return;
    EndShowing(false);
}

void AdSimulator::EndShowing(bool watched) {
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    engine_.input.SetModal(false);
    const bool rewarded = watched && ad->Format() == AdFormat::Rewarded;
    auto rewardOnce = [ad] {
        if (ad->Destroyed()) return;
        if (auto* r = dynamic_cast<RewardedAd*>(ad.get())) r->OnUserEarnedReward.Raise(Reward{"coins", 1.0});
    };
    auto closed = [ad] {
        if (!ad->Destroyed()) ad->OnAdClosed.Raise();
    };
    // Update normally sends the reward when the countdown ends. This covers a Close that arrives
    // after that moment but before Update has seen it.
    if (rewarded && !rewardSent_ && knobs_.reward != AdKnobs::RewardTiming::Never &&
        knobs_.reward != AdKnobs::RewardTiming::AfterClose) {
        Send(rewardOnce);
        if (knobs_.reward == AdKnobs::RewardTiming::Twice) Send(rewardOnce);
    }
    Send(closed);
    if (knobs_.closeTwice) Send(closed);
    // This does not test rewardSent_, because Update sets that flag for every timing but sends
    // nothing itself for AfterClose.
    if (rewarded && knobs_.reward == AdKnobs::RewardTiming::AfterClose) Send(rewardOnce);
}

void AdSimulator::Update() {
    const double now = Now();
    std::vector<PendingInit> done;
    for (auto it = inits_.begin(); it != inits_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        done.push_back(std::move(*it));
        it = inits_.erase(it);
    }
    for (PendingInit& p : done)
        if (p.onComplete)
            Send([fn = std::move(p.onComplete)] {
                InitializationStatus status;
                fn(status);
            });
    // Finishing a load may make a new object (a handler on the main-thread setting); take the list first.
    std::vector<std::weak_ptr<Ad>> due;
    for (Entry& e : ads_)
        if (e.loading && now >= e.loadDue) due.push_back(e.ad);
    for (auto& w : due)
        if (auto ad = w.lock())
            if (Entry* e = Find(*ad); e && e->loading) FinishLoad(*e);

    // The viewer who skips does so halfway through the countdown at the latest, so never with a reward.
    if (showing_ && knobs_.watch == AdKnobs::Viewer::Skip &&
        now - showingSince_ >= std::min(kSkipAfter, knobs_.countdown * 0.5))
        Skip();
    if (showing_) {
        const bool counted = CountdownLeft() <= 0.0;
        // A real rewarded ad grants the reward as the video ends, while it is still on screen.
        if (counted && !rewardSent_ && showing_->Format() == AdFormat::Rewarded) {
            // Set even when the timing sends nothing now, so this block runs once per showing and
            // EndShowing does not send the same reward again.
            rewardSent_ = true;
            using RT = AdKnobs::RewardTiming;
            if (knobs_.reward == RT::BeforeClose || knobs_.reward == RT::Twice) {
                auto ad = showing_;
                auto reward = [ad] {
                    if (ad->Destroyed()) return;
                    if (auto* r = dynamic_cast<RewardedAd*>(ad.get()))
                        r->OnUserEarnedReward.Raise(Reward{"coins", 1.0});
                };
                Send(reward);
                if (knobs_.reward == RT::Twice) Send(reward);
            }
        }
        // Closing comes after the reward has been queued, so BeforeClose holds even though both
        // leave in the same batch.
        if (knobs_.watch == AdKnobs::Viewer::End && counted) Close();
    }
    Deliver();
}

void AdSimulator::EnsureOverlay() {
    // The overlay is also the clock: its frame callback calls Update, and without it a recorded
    // load or initialisation would never finish.
    if (overlay_) return;
    Node* node = engine_.scenes.Persistent().CreateNode("AdNetwork");
    overlay_ = node->AddComponent<AdOverlay>(*this);
}

}  // namespace sn
