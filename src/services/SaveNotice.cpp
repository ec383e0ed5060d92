#include "services/SaveNotice.h"

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

namespace sn {

void SaveNotice::OnFrame() {
    Engine& e = GetEngine();
    // Both taken, so two stores failing together make one notice.
    const bool prefs = e.Prefs().TakeNotSavingNews();
    const bool saves = e.Saves().TakeNotSavingNews();
    if (!(prefs || saves) || !notice) return;
    notice->SetActive(true);
    CancelInvoke("Hide");
    Invoke("Hide", kShownSeconds, [this] {
        if (notice) notice->SetActive(false);
    });
}

}  // namespace sn
