/*
 * Creates interface nodes and puts graphics and buttons on them. Element, Anchored and Stretched
 * make a node with its rectangle, and the Add functions work on such a node. The order matters:
 * AddImage takes its size from the rectangle, and AddButton takes its target from the image.
 */
#include "content/UiBuild.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn::content::ui {

Node* Element(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<UiRect>(size);
    n->SetLocalPosition({position, 0.0f});
    return n;
}

Node* Anchored(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Node* n = parent->CreateChild(name);
    auto* r = n->AddComponent<UiRect>(size);
    // Equal anchors fix the element to one point, and the matching pivot measures the offset from
    // the same side: anchor x 1 with offset x -20 keeps the right edge 20 units inside the
    // parent's.
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = anchor;
    n->SetLocalPosition({offset, 0.0f});
    return n;
}

Node* Stretched(Node* parent, const std::string& name) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<UiRect>()->Stretch();
    return n;
}

Image* AddImage(Node* node, const std::string& texture, glm::vec4 color) {
    auto* img = node->AddComponent<Image>();
    img->sprite.texture = texture;
    if (auto* r = node->GetComponent<UiRect>()) img->sprite.size = r->sizeDelta;
    img->color = color;
    // The drawn panels stretch between fixed rounded corners (128-pixel pictures).
    const float corner = texture == "Panel_Card"                                ? 30.0f
                         : texture == "Panel_Button" || texture == "Panel_Pill" ? 62.0f
                                                                                : 0.0f;
    if (corner > 0.0f) {
        img->type = Image::Type::Sliced;
        // Replaces the size taken from the rectangle, since the border is measured in the picture.
        // A border of 62 leaves 128 - 2 * 62 = 4 pixels to stretch, and one of 30 leaves 68.
        img->sprite.size = {128.0f, 128.0f};
        img->sprite.border = glm::vec4(corner);
    }
    return img;
}

Text* AddText(Node* node, const std::string& text, float fontSize, glm::vec4 color) {
    auto* t = node->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Text* AddTerm(Node* node, const std::string& term, float fontSize, glm::vec4 color) {
    Text* t = AddText(node, "", fontSize, color);
    t->term = term;
    return t;
}

Button* AddButton(Node* node) {
    auto* b = node->AddComponent<Button>();
    // Without an image already on the node, the target graphic is left as it was.
    if (auto* g = node->GetComponent<Image>()) b->targetGraphic = static_cast<Graphic*>(g);
    return b;
}

}  // namespace sn::content::ui
