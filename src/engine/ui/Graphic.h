#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace sn {

class Image;
class Text;

// Something drawn on a canvas, with a colour; raycast targets can be found under the pointer.
class Graphic : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(Graphic); }
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    void SetAlpha(float a) { color.a = a; }
    float Alpha() const { return color.a; }
    // The drawing asks every graphic each frame which it is.
    virtual const Image* AsImage() const { return nullptr; }
    virtual const Text* AsText() const { return nullptr; }
};

class Image : public Graphic {
  public:
    const Image* AsImage() const final { return this; }
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
                         // 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float f) { fillAmount = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f; }
    // Sizes the element to its sprite's natural size.
    void SetNativeSize();
};

class Text : public Graphic {
  public:
    const Text* AsText() const final { return this; }
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 40.0f;
    Align align = Align::Center;
    bool bold = false;
    // A phrase key: when set, the label follows the current language.
    std::string term;
    Text() { raycastTarget = false; }
};

}  // namespace sn
