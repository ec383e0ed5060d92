#pragma once

namespace sn {

template <class T>
std::vector<T*> Engine::FindAll(bool includeHidden) const {
    std::vector<T*> out;
    auto collect = [&](const Scene* s) {
        if (!s) return;
        for (auto& root : s->Roots()) root->GetComponentsInChildren<T>(out, includeHidden);
    };
    collect(scenes.Active());
    collect(&const_cast<SceneManager&>(scenes).Persistent());
    return out;
}

}  // namespace sn
