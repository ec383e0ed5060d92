#pragma once

namespace sn {

class Node;
struct Template;

// The coin burst: eight coins spring out around the canvas centre, then fly one after another into
// the balance icon. Decoration only; the caller changes and shows the balance.
void CashFly(const Template& coin, Node& canvas, Node& image, float radius);

}  // namespace sn
