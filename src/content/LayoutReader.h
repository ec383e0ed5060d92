#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/NodeRecipe.h"

namespace sn {
class Mesh;
}

namespace sn::content {

// Turns the elements of one layout file into recipes, checking every field as it goes. It holds the
// file's tables ("colors", "styles", "pictures", "parts") and the meshes its elements share.
class LayoutReader {
  public:
    LayoutReader(const nlohmann::json& file, std::string source);

    // nullopt (logged) for an element with no name.
    std::optional<NodeRecipe> Element(const nlohmann::json& element, const std::string& parentPath);

  private:
    struct Picture {
        glm::vec2 size{100.0f, 100.0f};
        glm::vec4 border{0.0f};
    };
    nlohmann::json WithPart(const nlohmann::json& element, const std::string& path, int depth) const;
    void Place(const nlohmann::json& e, const std::string& path, NodeRecipe& r);
    void Components(const nlohmann::json& e, const std::string& path, NodeRecipe& r);
    void Ui(const nlohmann::json& e, const std::string& path, NodeRecipe& r);
    std::shared_ptr<const Mesh> MeshOf(const nlohmann::json& m, const std::string& where);
    glm::vec4 Colour(const nlohmann::json& value, const std::string& where, glm::vec4 fallback) const;

    std::string source_;
    std::map<std::string, glm::vec4> colours_;
    std::map<std::string, nlohmann::json> styles_;
    std::map<std::string, Picture> pictures_;
    std::map<std::string, nlohmann::json> parts_;
    std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
};

}  // namespace sn::content
