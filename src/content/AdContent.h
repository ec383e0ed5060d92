#pragma once

namespace sn {
class Scene;
}

namespace sn::content {

// The ad facade and its adapter (persistent: copies in later scenes remove themselves), with the
// reward handler of each purpose, and the scene's AdMiddleware entry.
void AddAds(Scene& scene);

}  // namespace sn::content
