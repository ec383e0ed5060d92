/*
 * Keeps node-tree builders by name; registering a taken name replaces its template.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Log.h"

namespace sn {

void Templates::Register(std::string name, TemplateBuilder builder) {
    // Copies the name, because the next line moves it into the key.
    Template t{name, std::move(builder)};
    map_[std::move(name)] = std::move(t);
}

const Template* Templates::Find(const std::string& name) const {
    auto it = map_.find(name);
    if (it == map_.end()) {
        LogWarnF("no stored object named \"{}\"", name);
        return nullptr;
    }
    return &it->second;
}

}  // namespace sn
