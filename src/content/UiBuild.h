#pragma once
#include <string>

#include <glm/glm.hpp>

namespace sn {
class Node;
class Image;
class Text;
class Button;
}  // namespace sn

// Small builders for interface elements, so scene code reads like a layout.
namespace sn::content::ui {

Node* Element(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size);
// Anchored to a corner or edge of the parent: anchor and pivot in 0..1.
Node* Anchored(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
Node* Stretched(Node* parent, const std::string& name);
Image* AddImage(Node* node, const std::string& texture, glm::vec4 color = glm::vec4(1.0f));
Text* AddText(Node* node, const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1.0f));
// A label that follows the current language through its phrase key.
Text* AddTerm(Node* node, const std::string& term, float fontSize, glm::vec4 color = glm::vec4(1.0f));
Button* AddButton(Node* node);

// Colours of the interface.
inline constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCard{1.0f, 0.98f, 0.94f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.45f, 1.0f};
inline constexpr glm::vec4 kBlue{0.25f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kRed{0.93f, 0.27f, 0.27f, 1.0f};

}  // namespace sn::content::ui
