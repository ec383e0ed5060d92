#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/NodeRecipe.h"

namespace sn {
class Engine;
class Scene;
}  // namespace sn

namespace sn::content {

// A scene's nodes as data (assets/ui/*.json): elements with a name, a place,
// components and children, and the colours, text styles, pictures and shared parts they use. The
// file format is described in docs/layouts.md. Read and checked once; built as often as its
// scene is. A fault is logged once, naming the file and the element, and leaves that field at its
// built-in value; an element without a name is left out.
class Layout : public std::enable_shared_from_this<Layout> {
  public:
    // An empty layout (logged) when the file cannot be read or is not a JSON object.
    static std::shared_ptr<const Layout> Load(const std::string& path);
    static std::shared_ptr<const Layout> Parse(std::string_view text, std::string file);

    const std::string& File() const { return file_; }
    bool Empty() const { return nodes_.empty() && templates_.empty(); }

    // Builds every element of "nodes" as a root of the scene (or as children of parent).
    BuiltNodes Build(Scene& scene) const;
    BuiltNodes Build(Node& parent) const;
    // Registers each element of "templates" as a stored object of its name.
    void RegisterTemplates(Engine& engine) const;

    // Logs a fault of the code meeting this data (an element or handler the code asks for and the
    // file lacks) the first time it is met, not on every build of the scene.
    void Report(const std::string& fault) const;

  private:
    template <typename Create>
    BuiltNodes BuildRoots(Create create) const;
    std::string file_;
    std::vector<NodeRecipe> nodes_;
    std::vector<NodeRecipe> templates_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace sn::content
