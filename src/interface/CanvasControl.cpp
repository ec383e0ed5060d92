/*
 * Supplies the reusable tweens, ad subscription and coin burst that a derived controller calls on;
 * FollowAdReadiness and RemoveAction form a pair.
 */
#include "interface/CanvasControl.h"

#include "ads/AdsManager.h"
#include "effects/CashFly.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace sn {

Weak<Tween> CanvasControl::Keep(Tween& t) {
    // Auto-kill is off because the caller keeps only a weak reference, and a finished tween must
    // remain for the next Restart.
    return t.SetAutoKill(false).SetRealTime().Pause().Ref();
}

void CanvasControl::BuildPanelFade() {
    if (!panel) return;
    panelOpenTween = Keep(tween::Fade(*panel, 150.0f / 255.0f, 0.5f));
    panelCloseTween =
        Keep(tween::Fade(*panel, 0.0f, 0.5f).OnComplete([target = Weak<Node>(&panel->GetNode())] {
            if (Node* n = target.get()) n->SetActive(false);
        }));
}

void CanvasControl::FollowAdReadiness() {
    AdsManager* ads = AdsManager::instance;
    // Without an ads manager the buttons are set to not ready.
    RefreshAdBtn(ads && ads->IsLoaded());
    if (ads) ads->AddRefreshAdBtn(*this, [this](bool isLoaded) { RefreshAdBtn(isLoaded); });
}

void CanvasControl::RemoveAction() {
    if (AdsManager::instance) AdsManager::instance->RemoveRefreshAdBtn(*this);
}

void CanvasControl::CashFlyAni(const Template* obj, Node* image) {
    if (!obj || !image || !canvas) return;
    CashFly(*obj, *canvas, *image, radius_);
}

}  // namespace sn
