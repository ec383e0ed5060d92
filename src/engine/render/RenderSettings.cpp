/*
 * Looks up the scene's settings: the first in hierarchy order, nullptr without any.
 */
#include "engine/render/RenderSettings.h"

#include "engine/Engine.h"

namespace sn {

const RenderSettings* RenderSettings::Find(const Engine& engine) {
    auto all = engine.tree.InHierarchyOrder<RenderSettings>();
    return all.empty() ? nullptr : all[0];
}

}  // namespace sn
