#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sn {

class Engine;
class Node;

// A stored object: builds a fresh copy of its node tree (children and behaviours, fields wired)
// each time it is placed. The root's local placement is the template's own placement.
using TemplateBuilder = std::function<std::unique_ptr<Node>(Engine&)>;

struct Template {
    std::string name;
    TemplateBuilder build;
};

class Templates {
  public:
    void Register(std::string name, TemplateBuilder builder);
    // nullptr, with one log line, when no template has that name.
    const Template* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return map_.count(name) != 0; }

  private:
    std::unordered_map<std::string, Template> map_;
};

}  // namespace sn
