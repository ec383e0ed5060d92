/*
 * Redraws a collection entry whenever it is shown, so progress made while the panel was closed
 * appears then. The node's name picks the entry, and DataManager supplies the progress and the
 * pictures.
 */
#include "home/Illustrations.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "services/DataManager.h"

namespace sn {

void Illustrations::OnShown() {
    Refresh();
}

void Illustrations::Refresh() {
    const std::string& name = GetNode().name;
    int parsed = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), parsed);
    DataManager* data = DataManager::instance;
    // The whole name must be digits: "2a" stops early and is refused. Both tables are checked
    // because either may be read below.
    if (ec != std::errc() || end != name.data() + name.size() || parsed < 1 || !data ||
        size_t(parsed) > data->illustrationsUnlock.size() ||
        size_t(parsed) > data->illustrationsLock.size()) {
        LogWarnF("collection entry \"{}\" is not a number with a picture; left as it is", name);
        return;
    }
    index = parsed;
    // Progress is a count: at 2, entries 1 and 2 are open and 3 is locked.
    const bool unlocked = data->ReadIllustrationsData() >= index;
    // The tables are named for what they lead to: "Unlock" holds the pictures of entries still to win.
    const std::string& picture =
        unlocked ? data->illustrationsLock[size_t(index - 1)] : data->illustrationsUnlock[size_t(index - 1)];
    if (Image* img = silhouette.get()) img->sprite.texture = picture;
    if (Node* lock = unlock.get()) lock->SetActive(!unlocked);
}

}  // namespace sn
