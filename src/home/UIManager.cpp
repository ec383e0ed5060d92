/*
 * Runs the home screen: it registers itself for the rooms, the timers and the daily features,
 * prepares the panel animations once, and replays them on demand. OnSceneStart builds those
 * animations before anything can replay them, then fills in rooms, coins and points from
 * DataManager and Save. Build is the hub for room taps: depending on the shop and the camera size
 * it closes the shop, travels to the room or decides at once whether to open the shop. DragMap's
 * isMove is raised at the start of opening and lowered again by SettleRoomView.
 */
#include "home/UIManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "home/Build.h"
#include "home/DragMap.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn {

UIManager* UIManager::instance = nullptr;

void UIManager::OnCreated() {
    instance = this;
    HomeInterface::instance = this;
    DailyInterface::instance = this;
}

void UIManager::OnDestroyed() {
    // The ad callback registered in FollowAdReadiness holds a bare this, so it is withdrawn before
    // the object goes.
    RemoveAction();
    // Each pointer is cleared only if it still names this object, so a controller created in the
    // meantime keeps its registration.
    if (instance == this) instance = nullptr;
    if (HomeInterface::instance == this) HomeInterface::instance = nullptr;
    if (DailyInterface::instance == this) DailyInterface::instance = nullptr;
}

// The guide's pill under the hand stays whole on the screen: moved sideways where it would run off
// an edge (the hand at the top-right Return), and above the hand where below it would reach the
// banner (the hand on Play).
void UIManager::OnLateFrame() {
    if (!hand || !handText || !hand->ActiveInHierarchy()) return;
    Node* pill = handText->GetNode().Parent();
    const UiRect* pillRect = pill ? pill->GetComponent<UiRect>() : nullptr;
    const UiRect* handRect = hand->GetComponent<UiRect>();
    const Canvas* canvas = pillRect ? pillRect->OwningCanvas() : nullptr;
    glm::vec2 lo, hi, handLo, handHi;
    // The scale must be positive because the offsets are divided by it at the end. The canvas test
    // also covers a missing pillRect, since canvas is then null.
    if (!handRect || !canvas || canvas->ScaleFactor() <= 0.0f || !pillRect->ScreenRect(lo, hi) ||
        !handRect->ScreenRect(handLo, handHi))
        return;
    const Screen& s = GetEngine().screen;
    const float scale = canvas->ScaleFactor();
    const float left = s.safeInsets.left, right = float(s.width) - s.safeInsets.right;
    const float floor = s.safeInsets.bottom + s.bannerHeight;
    const glm::vec2 size = hi - lo;
    const float gap = 10.0f * scale;
    const float centre = (handLo.x + handHi.x) * 0.5f;
    // A pill wider than the usable width is centred, because std::clamp needs its lower bound not
    // above its upper one. Otherwise, with edges 0 and 1080, a 400-pixel pill and the hand at
    // 1000, the centre becomes 880.
    const float fitted = size.x >= right - left
                             ? (left + right) * 0.5f
                             : std::clamp(centre, left + size.x * 0.5f, right - size.x * 0.5f);
    // With the hand's bottom at 200, a gap of 10 and a pill 80 high, the pill would end at 110; a
    // floor of 150 sends it above the hand.
    const bool above = handLo.y - gap - size.y < floor;
    // Offsets from the hand's bottom edge, where the layout hangs the pill.
    const float y = above ? (handHi.y - handLo.y) + gap + size.y : -gap;
    // The rectangles are in screen pixels and the local position in canvas units, hence the
    // division: a shift of -120 pixels at scale 1.5 becomes -80.
    pill->SetLocalPosition({(fitted - centre) / scale, y / scale, 0.0f});
}

int UIManager::LastRoom() const {
    const int k = DataManager::instance ? DataManager::instance->ReadIllustrationsData() : 0;
    // With no rooms at all the inner max keeps the upper bound at 0, so the result is 0 and
    // callers still have to check the vector before indexing it.
    return std::clamp(k, 0, std::max(0, int(room.size()) - 1));
}

void UIManager::OnSceneStart() {
    BuildPanelAnimations();
    CoinShow();
    const int k = LastRoom();
    if (roomManager && DataManager::instance && size_t(k) < DataManager::instance->y.size())
        roomManager->SetPosition({0.0f, DataManager::instance->y[size_t(k)], 0.0f});
    Save* save = Save::instance;
    for (int i = 0; i <= k && i < int(room.size()); ++i) {
        if (room[size_t(i)]) room[size_t(i)]->SetActive(true);
        if (i < int(img.size()) && img[size_t(i)] && save) {
            const float t = save->times[size_t(i)];
            // The fill grows as the remaining seconds fall: 450 left gives 0.75. Exactly 1800 is
            // the exception and shows a full image, where the formula would give 0.
            img[size_t(i)]->SetFillAmount(t == 1800.0f ? 1.0f : (1800.0f - t) / 1800.0f);
        }
    }
    if (illPoint) illPoint->SetActive(save && save->isIll);
    if (taskPoint) taskPoint->SetActive(save && save->isTask);
    FollowAdReadiness();
}

void UIManager::BuildPanelAnimations() {
    BuildPanelFade();
    auto hideWhenDone = [](Node* node) {
        // Holds the node weakly, so a tween that finishes after its node has gone does nothing.
        return [target = Weak<Node>(node)] {
            if (Node* n = target.get()) n->SetActive(false);
        };
    };
    if (continueBtn)
        setOpenTween = Keep(tween::LocalMoveY(*continueBtn, 181.0f, 0.3f)
                                .SetEase(Ease::Linear)
                                .OnComplete([self = Weak<UIManager>(this)] {
                                    if (UIManager* ui = self.get()) ui->FanOut(0);
                                }));
    // The panels that pop: open to full size, close to nothing and then hide.
    auto pop = [&](Node* target, Node* hideOnClose, Weak<Tween>& open, Weak<Tween>& close) {
        // A missing panel leaves both references empty, which Replay accepts, so callers need no
        // check of their own.
        if (!target) return;
        open = Keep(tween::Scale(*target, 1.0f, 0.5f).SetEase(Ease::OutBack));
        close = Keep(
            tween::Scale(*target, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete(hideWhenDone(hideOnClose)));
    };
    pop(task, task, taskOpenTween, taskCloseTween);
    pop(sign, sign, signOpenTween, signCloseTween);
    // The shop counts as open while its backdrop is shown, so closing hides the backdrop.
    pop(build, buildBg, buildOpenTween, buildCloseTween);
}

void UIManager::RefreshAdBtn(bool isLoaded) {
    for (Button* b : btn) {
        if (!b) continue;
        b->interactable = isLoaded;
        Node& n = b->GetNode();
        // The last child is shown exactly while no ad is ready, so the order of a button's
        // children matters.
        if (n.ChildCount() > 0) n.Child(n.ChildCount() - 1)->SetActive(!isLoaded);
    }
}

void UIManager::CoinShow() {
    const int coins = DataManager::instance ? DataManager::instance->ReadCoinData() : 0;
    if (coinText) coinText->text = fmt::format("{}", coins);
}

static void Replay(const Weak<Tween>& t) {
    if (Tween* tw = t.get()) tw->Restart();
}

void UIManager::FanOut(size_t member) {
    static constexpr glm::vec3 kFanned[] = {{-334, 59, 0}, {-149, -163, 0}, {149, -163, 0}, {334, 59, 0}};
    // Ends the chain: each finished move calls the next member, until the members or the four
    // positions run out. A null entry ends it too.
    if (member >= setMember.size() || member >= std::size(kFanned) || !setMember[member]) return;
    Node& n = *setMember[member];
    n.SetActive(true);
    tween::LocalMove(n, kFanned[member], 0.3f)
        .SetEase(Ease::Linear)
        .OnComplete([self = Weak<UIManager>(this), member] {
            if (UIManager* ui = self.get()) ui->FanOut(member + 1);
        });
}

void UIManager::OpenShop() {
    // The closing tween switches the backdrop off when it ends, so it must be switched on again
    // before the scale is replayed.
    if (buildBg) buildBg->SetActive(true);
    Replay(buildOpenTween);
}

void UIManager::SettleRoomView() {
    if (DragMap* d = DragMap::instance) {
        d->curOperate = Operate::Exit;
        d->isMove = false;
    }
}

void UIManager::Build() {
    DragMap* drag = DragMap::instance;
    // An open shop makes this call a close, whatever the camera is doing; dragging is settled at
    // once, without waiting for the animation.
    if (build && build->ActiveInHierarchy()) {
        SettleRoomView();
        Replay(buildCloseTween);
        return;
    }
    if (drag) drag->isMove = true;
    if (!camera) return;
    Save* save = Save::instance;
    // Evaluated when called, not here, so after a camera move it reads the flag as it is on
    // arrival. Without a save the room counts as unfinished and the shop opens.
    const auto complete = [this, save] { return save && save->isBuild[size_t(std::clamp(roomIndex, 0, 4))]; };
    if (camera->orthographicSize != kRoomViewSize) {
        Camera& cam = *camera;
        tween::Float(
            GetEngine(), cam, [&cam] { return cam.orthographicSize; },
            [&cam](float s) { cam.orthographicSize = s; }, kRoomViewSize, 0.5f)
            .SetEase(Ease::OutBack)
            // A room view is told by its exact size.
            .OnComplete([cam = Weak<Camera>(camera)] {
                if (Camera* c = cam.get()) c->orthographicSize = kRoomViewSize;
            });
        const int k = LastRoom();
        const float base = DataManager::instance && size_t(k) < DataManager::instance->y.size()
                               ? DataManager::instance->y[size_t(k)]
                               : 0.0f;
        // Room 2 with a base of 0.5 gives 2 * 1.07 + 1.7 + 0.5 = 4.34. The base is the same table
        // entry that places roomManager at scene start.
        const float height = float(roomIndex) * kRoomSpacing + kCameraAbove + base;
        tween::MoveY(cam.GetNode(), height, 0.5f).OnComplete([self = Weak<UIManager>(this), complete] {
            UIManager* ui = self.get();
            // This check has to come before complete(), which uses a bare this.
            if (!ui) return;
            if (!complete())
                ui->OpenShop();
            else
                ui->SettleRoomView();
        });
        return;
    }
    // Already in the room view, so there is no camera move to wait for.
    if (complete())
        SettleRoomView();
    else
        OpenShop();
}

void UIManager::Task() {
    PreferenceStore& p = GetEngine().Prefs();
    // One reached counter is enough, as long as its key is not stored: UseProp at 3 without Daily1
    // lights the point, and once Daily1 exists that counter no longer matters.
    const bool waiting = (p.GetInt("UseProp", 0) >= 3 && !p.HasKey("Daily1")) ||
                         (p.GetInt("Levels", 0) >= 10 && !p.HasKey("Daily0")) ||
                         (p.GetInt("Purchase", 0) >= 3 && !p.HasKey("Daily3")) ||
                         (p.GetInt("AD", 0) >= 5 && !p.HasKey("Daily2"));
    if (taskPoint) taskPoint->SetActive(waiting);
    if (Save::instance) Save::instance->isTask = waiting;
    // Written even when there is no Save object, so the stored flag follows the counters either
    // way.
    GetEngine().Saves().WriteBool("IsTask", waiting);
}

bool UIManager::IsPointerOverGameObject() {
    return GetEngine().events.IsPointerOverElement();
}

void UIManager::ShowShopCards() {
    for (sn::Build* card : _build)
        if (card) card->Show();
}

void UIManager::OpenSignPanel() {
    // The fade-out ends by deactivating this node, so it has to be active again before the fade-in
    // is replayed.
    if (panel) panel->GetNode().SetActive(true);
    Replay(panelOpenTween);
    if (sign) sign->SetActive(true);
    Replay(signOpenTween);
}

void UIManager::CloseSignPanel() {
    // Nothing is hidden here directly: both closing tweens deactivate their nodes when they
    // finish.
    Replay(panelCloseTween);
    Replay(signCloseTween);
}

void UIManager::CoinBurst() {
    CashFlyAni(coin, coinImg);
}

void UIManager::SetIncomeFill(int r, float fill) {
    if (r >= 0 && r < int(img.size()) && img[size_t(r)]) img[size_t(r)]->SetFillAmount(fill);
}

}  // namespace sn
