#pragma once

namespace sn {
class Engine;
class Node;
class Scene;
}  // namespace sn

// Decorative effects placed in the scenes' content; the game logic never calls them.
namespace sn::content::effects {

// The line-drawing template the trails copy ("Effect/Trail").
void RegisterTemplates(Engine& engine);
// A spark circling a merged figure with a wavering trail behind it: the figure's spin carries it
// round, so the trail draws a ribbon about the figure's head.
void FigureSpark(Node& figure);
// Marks an effect node whose lifetime its owner's calls and tweens decide.
void MarkTimed(Node& effect);
// The development aid every scene carries; it removes itself as the scene starts.
void AddTestScript(Scene& scene);

}  // namespace sn::content::effects
