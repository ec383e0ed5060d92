#pragma once
#include <memory>
#include <span>
#include <vector>

#include "content/LayoutBinding.h"
#include "content/NodeRecipe.h"
#include "engine/ui/Sprite.h"
#include "state/Clock.h"

namespace sn {
class DailyTasks;
class ButtonControl;
class CreditsPanel;
class Engine;
class Scene;
class Image;
class Illustrations;
class Node;
class SignInManager;
}  // namespace sn

namespace sn::content {

class Layout;

// The home scene's daily panels built from assets/ui/daily.json: the sign-in with its cards, the
// task list, the collection, the settings fan, the language chooser and the credits, each hidden until
// opened.
// The home scene hosts them under its canvas and hands the pieces below to its interface.
struct DailyPanels {
    BuiltNodes built;
    Node* sign = nullptr;
    Node* task = nullptr;
    Node* illustrations = nullptr;
    Node* set = nullptr;
    Node* continueBtn = nullptr;
    Node* selectLanguage = nullptr;
    Node* panel = nullptr;  // the dimming overlay
    Node* taskPoint = nullptr;
    Node* illPoint = nullptr;
    std::vector<Node*> setMember;  // sound, music, vibration, language
    std::vector<Image*> setImg;    // faces: sound, music, vibration, language
    std::vector<Node*> hook;       // check marks: Chinese, English
    std::vector<Image*> countryIcon;
    std::vector<Sprite> setSp;          // sound on/off, music on/off, vibration on/off
    std::vector<Sprite> countryIconSp;  // Chinese dim/chosen, English dim/chosen
    SignInManager* signIn = nullptr;
    std::vector<DailyTasks*> tasks;  // by task index
    std::vector<Illustrations*> entries;
    CreditsPanel* credits = nullptr;
};

// The daily panels' layout, read once.
std::shared_ptr<const Layout> LoadDailyLayout(Engine& engine);
// Builds the panels under canvas and sets up their behaviours; the sign-in reads the date from
// clock.
DailyPanels AddDailyPanels(const Layout& layout, Node& canvas, const Clock& clock);

// Puts the daily panels and their buttons into a home scene: under its "Canvas", handed to its
// interface and button handlers (UIManager and ButtonControl, made here when the scene has none;
// fields the scene already set are kept).
void AddHomeDaily(Scene& scene, const Layout& layout, const Clock& clock);
// Every handler of ButtonControl by the name a layout's button gives it ("ButtonControl.Set").
std::span<const ClickBinding<ButtonControl>> ButtonControlClicks();

}  // namespace sn::content
