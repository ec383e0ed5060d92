#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sn {
class Engine;
class Scene;
}  // namespace sn

namespace sn::rules {
struct LevelFile;
}

namespace sn::content {

// Stored objects of the game scene: "Level/1".."Level/55" from the level files (none when
// levelsDir is empty), the spare floor, the figures and the merge effect.
void RegisterGameTemplates(Engine& engine, const std::string& levelsDir);
// The level files alone, as RegisterGameTemplates reads them.
void RegisterLevels(Engine& engine, const std::string& levelsDir);
// Stores one board as "Level/" + its number (replacing one of that number). With the path of its
// file, its recorded optimalMoves is checked the first time it is placed (see CheckRecordedMoves).
void RegisterLevel(Engine& engine, const rules::LevelFile& level, const std::string& path = {});
// The persistent managers every scene carries (copies in later scenes remove themselves).
void AddManagers(Scene& scene);
// Scene 2 "Game", its interface from assets/ui/game.json and the interface's stored objects (the
// flying coin). With a play-testing level above 0 the scene plays that level instead of the stored
// one. The layout is read once, when the scene is first built or when the returned function is first
// called (the home calls it: it flies the game's coin), not before the loading screen shows; so are
// the level files of levelsDir, when it is given.
std::function<void()> RegisterGameScene(Engine& engine, int playTestLevel = 0,
                                        const std::string& levelsDir = {});

}  // namespace sn::content
