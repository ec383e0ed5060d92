#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace sn {
class Node;
class Button;
}  // namespace sn

namespace sn::content {

// What one build of a layout made that code still has to wire: each button that names a click
// handler, with that name.
struct BuiltNodes {
    std::vector<Node*> roots;
    std::vector<std::pair<Weak<Button>, std::string>> clicks;
};

// One node of a layout, read and checked once, built as often as its scene is: its name, the set-up
// of its components (one step each, in a fixed order), and its children.
struct NodeRecipe {
    std::string name;
    std::vector<std::function<void(Node&)>> steps;
    std::string click;  // the button's handler, bound by name by the scene's code
    bool hidden = false;
    std::vector<NodeRecipe> children;

    // Sets up node (created with this recipe's name) and builds its children under it.
    void Apply(Node& node, BuiltNodes& built) const;
};

}  // namespace sn::content
