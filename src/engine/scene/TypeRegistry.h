#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sn {

class Component;

// The registered components of one type, in the order they were registered. A component that
// leaves leaves a hole (so a pass over the list never shifts under itself); holes are closed up at
// the end of the frame.
struct TypeRegistry {
    std::vector<Component*> items;
    size_t holes = 0;
    uint64_t* version = nullptr;  // the tree's, bumped by every change
};

}  // namespace sn
