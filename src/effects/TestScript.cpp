/*
 * Queues its own node for the engine's deferred destruction.
 */
#include "effects/TestScript.h"

#include "engine/Engine.h"

namespace sn {

void TestScript::OnSceneStart() {
    GetEngine().Destroy(&GetNode());
}

}  // namespace sn
