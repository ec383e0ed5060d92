#pragma once
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "content/Layout.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace sn::content {

// One field of a controller, set from the element at a path under the built root: the node itself
// or one of its components. A list field gathers every element bound to it, in table order.
template <class C>
struct FieldBinding {
    const char* path;
    std::variant<Node * C::*, Image * C::*, Text * C::*, Button * C::*, std::vector<Node*> C::*,
                 std::vector<Button*> C::*>
        field;
};

// One click handler of a controller. A layout's button names it in "click" with its controller,
// as "ButtonManager.Replay".
template <class C>
struct ClickBinding {
    const char* name;
    void (C::*handler)();
};

namespace detail {
template <class T>
T* Part(Node& n) {
    if constexpr (std::is_same_v<T, Node>)
        return &n;
    else
        return n.GetComponent<T>();
}
template <class T>
struct Element {
    using type = T;
};
template <class T>
struct Element<std::vector<T*>> {
    using type = T;
};
}  // namespace detail

// Sets each field of the table from the element at its path under root. An element the file lacks,
// or one without the component the field needs, leaves the field as it was and is reported once.
template <class C>
void BindFields(const Layout& layout, Node& root, C& controller, std::span<const FieldBinding<C>> table,
                const char* controllerName) {
    for (const FieldBinding<C>& b : table) {
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(controller.*member)>;
                using T = typename detail::Element<std::remove_pointer_t<Field>>::type;
                Node* n = root.Find(b.path);
                T* found = n ? detail::Part<T>(*n) : nullptr;
                if (!found) {
                    layout.Report(fmt::format("{} finds no {} \"{}/{}\"", controllerName,
                                              n ? "fitting element" : "element", root.name, b.path));
                    return;
                }
                if constexpr (std::is_pointer_v<Field>)
                    controller.*member = found;
                else
                    (controller.*member).push_back(found);
            },
            b.field);
    }
}

// Adds the controller's handler to every built button whose "click" names this controller and a
// handler of the table. A handler the table lacks is reported once; the button then does nothing.
template <class C>
void BindClicks(const Layout& layout, const BuiltNodes& built, C& controller,
                std::span<const ClickBinding<C>> table, const char* controllerName) {
    Weak<C> weak(&controller);
    const std::string prefix = std::string(controllerName) + ".";
    for (const auto& [button, name] : built.clicks) {
        Button* b = button.get();
        if (!b || name.rfind(prefix, 0) != 0) continue;
        bool bound = false;
        for (const ClickBinding<C>& c : table) {
            if (name.compare(prefix.size(), std::string::npos, c.name) != 0) continue;
            b->AddListener([weak, handler = c.handler] {
                if (C* target = weak.get()) (target->*handler)();
            });
            bound = true;
        }
        if (!bound) layout.Report(fmt::format("{} has no click handler \"{}\"", controllerName, name));
    }
}

}  // namespace sn::content
