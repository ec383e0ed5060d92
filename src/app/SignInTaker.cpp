#include "app/SignInTaker.h"

#include "app/Finger.h"
#include "daily/SignInManager.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "home/UIManager.h"

namespace sn::app {

bool SignInTaker::Take(Finger& finger) {
    SignInManager* sign = SignInManager::instance;
    if (!sign || !sign->content || !sign->content->ActiveInHierarchy()) return false;
    // The panel pops open: a card tapped while it grows has moved by the time the press is read, so
    // wait for the pop to end.
    UIManager* ui = UIManager::instance;
    const Tween* opening = ui ? ui->signOpenTween.get() : nullptr;
    if (opening && opening->IsPlaying()) return true;
    if (!turnedCard_) {
        for (Node* card : sign->signBtn)
            if (Finger::Clickable(card)) {
                turnedCard_ = true;
                finger.TapElement(card);
                return true;
            }
    }
    if (Node* receive = sign->content->Find("Receive"); turnedCard_ && Finger::Clickable(receive))
        finger.TapElement(receive);
    return true;
}

}  // namespace sn::app
