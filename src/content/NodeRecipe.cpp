#include "content/NodeRecipe.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace sn::content {

void NodeRecipe::Apply(Node& node, BuiltNodes& built) const {
    for (const auto& step : steps) step(node);
    if (!click.empty())
        if (auto* button = node.GetComponent<Button>()) built.clicks.emplace_back(button, click);
    for (const NodeRecipe& child : children) child.Apply(*node.CreateChild(child.name), built);
    // Hidden last, as a scene author would untick it once the element is complete.
    if (hidden) node.SetActive(false);
}

}  // namespace sn::content
