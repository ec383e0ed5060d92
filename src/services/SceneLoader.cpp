/*
 * Runs one scene change at a time as a routine spread over frames. LoadLevel() loads the scene
 * held back, plays the cover, activates the scene and then plays the uncovering. LoadAble is false
 * from the accepted load until the uncovering ends, and LoadScene() drops requests meanwhile.
 */
#include "services/SceneLoader.h"

#include "engine/Engine.h"
#include "services/Transition.h"

namespace sn {

SceneLoader* SceneLoader::instance = nullptr;

void SceneLoader::OnCreated() {
    if (!KeepAsTheOnly(instance)) return;
    LoadAble = true;
}

void SceneLoader::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void SceneLoader::LoadScene(const std::string& SceneName, Transition* transition) {
    if (!LoadAble) return;
    if (transition) currentTransition = Weak<Transition>(transition);
    StartRoutine(LoadLevel(SceneName));
}

// The name is taken by value because the routine outlives the call, and the caller's string may be
// gone when it resumes.
Routine SceneLoader::LoadLevel(std::string sceneName) {
    std::shared_ptr<SceneLoad> load = GetEngine().scenes.LoadAsync(sceneName);
    // Leaving before LoadAble is cleared keeps the loader open to the next request.
    if (!load) co_return;  // an unknown scene, logged by the scene manager
    load->SetAllowActivation(false);
    LoadAble = false;
    if (Transition* t = currentTransition.get()) t->StartTrans();
    co_await NextFrame();
    while (load->Progress() < 0.899f) co_await NextFrame();
    // The cover plays to its end before the new scene shows.
    while (currentTransition.get() && !currentTransition->IsAnimationDone()) co_await NextFrame();
    load->SetAllowActivation(true);
    while (load->Progress() != 1.0f) co_await NextFrame();
    if (Transition* t = currentTransition.get()) t->EndTrans();
    co_await NextFrame();
    while (currentTransition.get() && !currentTransition->IsAnimationDone()) co_await NextFrame();
    LoadAble = true;
}

}  // namespace sn
