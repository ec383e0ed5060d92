#include "engine/render/RenderSettings.h"

#include "engine/Engine.h"

namespace sn {

const RenderSettings* RenderSettings::Find(const Engine& engine) {
    auto all = engine.FindAll<RenderSettings>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace sn
