#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace sn {

// One loaded scene: its root nodes, its name and build number.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Engine& GetEngine() const { return engine_; }
    // Live once its objects have been told they were created; nodes added later come alive at once.
    bool IsLive() const { return live_; }

    Node* CreateNode(std::string name);
    void AddRoot(std::unique_ptr<Node> node);
    std::unique_ptr<Node> RemoveRoot(Node* node);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    int RootIndex(const Node* node) const;
    void SetRootIndex(Node* node, int index);
    // The first node with that name at the root, or a path from a root ("Canvas/Panel/Text").
    Node* Find(std::string_view path) const;
    Node* FindWithTag(std::string_view tag) const;

  private:
    friend class SceneTree;
    friend class SceneManager;
    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace sn
