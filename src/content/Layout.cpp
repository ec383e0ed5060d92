/*
 * Reads a layout's JSON once into lists of node recipes and builds nodes from them as often as
 * asked. Load and Parse hand back a layout whatever goes wrong, empty when the text is unusable,
 * so callers need no null check. Both Build overloads share BuildRoots and differ just in who
 * creates the root.
 */
#include "content/Layout.h"

#include <nlohmann/json.hpp>

#include "content/LayoutReader.h"
#include "engine/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "rules/Json.h"

namespace sn::content {

std::shared_ptr<const Layout> Layout::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        LogWarnF("layout file {} is missing", path);
        auto empty = std::make_shared<Layout>();
        // The name is kept even here, so that Report can still say which file is at fault.
        empty->file_ = path;
        return empty;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

std::shared_ptr<const Layout> Layout::Parse(std::string_view text, std::string file) {
    auto layout = std::make_shared<Layout>();
    layout->file_ = std::move(file);
    nlohmann::json j;
    if (const rules::Status parsed = rules::ParseJson(text, layout->file_, j); !parsed.Ok()) {
        LogWarnF("{}; nothing is built from it", parsed.Error());
        return layout;
    }
    if (!j.is_object()) {
        LogWarnF("layout file {} is not a JSON object; nothing is built from it", layout->file_);
        return layout;
    }
    LayoutReader reader(j, layout->file_);
    auto read = [&](const char* list, std::vector<NodeRecipe>& into) {
        auto it = j.find(list);
        // An absent list passes in silence; one of the wrong type is logged.
        if (it == j.end()) return;
        if (!it->is_array()) {
            LogWarnF("{}: \"{}\" is not a list of elements; left out", layout->file_, list);
            return;
        }
        for (const auto& e : *it)
            if (auto r = reader.Element(e, "")) into.push_back(std::move(*r));
    };
    read("nodes", layout->nodes_);
    read("templates", layout->templates_);
    return layout;
}

template <typename Create>
BuiltNodes Layout::BuildRoots(Create create) const {
    BuiltNodes built;
    for (const NodeRecipe& r : nodes_) {
        Node* n = create(r.name);
        r.Apply(*n, built);
        built.roots.push_back(n);
    }
    return built;
}

BuiltNodes Layout::Build(Scene& scene) const {
    return BuildRoots([&](const std::string& name) { return scene.CreateNode(name); });
}

BuiltNodes Layout::Build(Node& parent) const {
    return BuildRoots([&](const std::string& name) { return parent.CreateChild(name); });
}

void Layout::RegisterTemplates(Engine& engine) const {
    // shared_from_this needs a layout owned by a shared_ptr, as Load and Parse make it.
    for (const NodeRecipe& r : templates_) {
        // The recipe lives as long as the layout, which every builder keeps alive.
        auto self = shared_from_this();
        engine.templates.Register(r.name, [self, &r](Engine& e) {
            auto root = std::make_unique<Node>(e, r.name);
            // What Apply collects is dropped, since the builder hands back the root node alone.
            BuiltNodes ignored;
            r.Apply(*root, ignored);
            return root;
        });
    }
}

void Layout::Report(const std::string& fault) const {
    // insert gives true just for a text not yet in the set, so a fault repeated by a later build
    // stays silent.
    if (reported_.insert(fault).second) LogWarnF("{}: {}", file_, fault);
}

}  // namespace sn::content
