/*
 * Gives an image's rectangle its sprite's size; without a rectangle nothing happens.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"

namespace sn {

void Image::SetNativeSize() {
    if (auto* r = GetNode().GetComponent<UiRect>()) r->SetSizeDelta(sprite.size);
}

}  // namespace sn
