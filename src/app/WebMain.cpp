// The browser build's entry point: the page passes its query string as arguments, the frame runs on
// the browser's animation frames, and a few read-only hooks let the page's tests look at the game.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebConsole.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "puzzle/GameControl.h"
#include "services/AudioManager.h"

namespace {

// Lives as long as the page: the browser calls back into it after main returns.
struct WebGame {
    sn::AudioMixer mixer;
    sn::WebPlatform platform;
    std::unique_ptr<sn::app::Session> session;
    bool running = false;
};
WebGame* game = nullptr;

void Frame() {
    if (!game || !game->running) return;
    if (game->session->Step()) return;
    game->running = false;
    emscripten_cancel_main_loop();
    game->session->Finish();
    sn::LogInfo("the game has ended");
}

// The shown buttons (with the pictures they show) and labels of the scene and of what stays across scenes
// (the ad overlay), each as [left, top, right, bottom] in CSS pixels of the canvas: the tests check them
// against the safe area the page gives. A button is "reachable" when a tap on its middle reaches it
// (no panel lies over it), and "tappable" when it also takes taps: the target-size test measures
// the reachable ones, since one turned off for now (a price not yet affordable) is a target still.
nlohmann::json InterfaceRects(sn::Engine& engine, float dpi) {
    nlohmann::json out = nlohmann::json::array();
    sn::Scene* scene = engine.scenes.Active();
    if (!scene) return out;
    const float h = float(engine.screen.height);
    auto add = [&](const sn::Node& node, const char* kind) {
        const auto* rect = node.GetComponent<sn::UiRect>();
        glm::vec2 lo, hi;
        if (!rect || !rect->ScreenRect(lo, hi)) return;
        out.push_back({{"name", node.name},
                       {"kind", kind},
                       {"rect", {lo.x / dpi, (h - hi.y) / dpi, hi.x / dpi, (h - lo.y) / dpi}}});
    };
    std::vector<const sn::Node*> roots;
    for (const auto& root : scene->Roots()) roots.push_back(root.get());
    for (const auto& root : engine.scenes.Persistent().Roots()) roots.push_back(root.get());
    for (const sn::Node* root : roots) {
        if (!root->ActiveInHierarchy()) continue;
        std::vector<sn::Button*> buttons;
        root->GetComponentsInChildren<sn::Button>(buttons);
        for (const sn::Button* b : buttons) {
            const size_t before = out.size();
            add(b->GetNode(), "button");
            if (out.size() == before) continue;
            const auto& r = out.back()["rect"];
            const glm::vec2 middle((float(r[0]) + float(r[2])) * 0.5f * dpi,
                                   h - (float(r[1]) + float(r[3])) * 0.5f * dpi);
            const auto hits = engine.events.ElementsUnder(middle);
            const sn::Node* top = hits.empty() ? nullptr : hits.front();
            while (top && !top->GetComponent<sn::Button>()) top = top->Parent();
            out.back()["reachable"] = top == &b->GetNode();
            out.back()["tappable"] = b->interactable && top == &b->GetNode();
            // What the button shows: its own picture, then its shown faces and icons.
            std::vector<sn::Image*> images;
            b->GetNode().GetComponentsInChildren<sn::Image>(images);
            nlohmann::json pictures = nlohmann::json::array();
            for (const sn::Image* img : images)
                if (!img->sprite.texture.empty()) pictures.push_back(img->sprite.texture);
            out.back()["pictures"] = pictures;
        }
        std::vector<sn::Text*> texts;
        root->GetComponentsInChildren<sn::Text>(texts);
        for (const sn::Text* t : texts) {
            if (t->text.empty()) continue;
            const size_t before = out.size();
            add(t->GetNode(), "text");
            if (out.size() > before) out.back()["text"] = t->text;
        }
    }
    return out;
}

std::string& Reply() {
    static std::string reply;
    return reply;
}

}  // namespace

extern "C" {

// The board as the tests see it: the selection, and each floor's place on the page (CSS pixels
// from the top left) with the heights of its pieces.
EMSCRIPTEN_KEEPALIVE const char* stacknest_status() {
    nlohmann::json s;
    s["running"] = game && game->running;
    // After the game has stopped (another tab took over) its scenes are gone: only running is told.
    if (game && game->running && game->session) {
        sn::Engine& engine = game->session->GetEngine();
        s["frames"] = game->session->Frames();
        s["scene"] = engine.scenes.ActiveName();
        s["paused"] = engine.app.paused;
        s["screen"] = {engine.screen.width, engine.screen.height, engine.screen.dpiScale};
        const float ratio = engine.screen.dpiScale > 0.0f ? engine.screen.dpiScale : 1.0f;
        const auto& in = engine.screen.safeInsets;
        s["safe"] = {in.left / ratio, in.top / ratio, in.right / ratio, in.bottom / ratio};
        s["ui"] = InterfaceRects(engine, ratio);
        // The ad network's side: a rewarded ad ready, a full-screen ad on screen, the banner.
        const auto* sim = dynamic_cast<sn::AdSimulator*>(&engine.Ads());
        s["ads"] = {{"ready", sn::AdsManager::instance && sn::AdsManager::instance->IsLoaded()},
                    {"showing", sim && sim->IsShowing()},
                    {"countdown", sim ? sim->CountdownLeft() : 0.0},
                    {"banner", sim && sim->BannerVisible()},
                    {"bannerHeight", engine.screen.bannerHeight / ratio}};
        // The music: a pending clip until its file has arrived after the first frame.
        if (const sn::AudioManager* am = sn::AudioManager::Instance; am && am->MusicPlayer) {
            const auto clip = am->MusicPlayer->Clip();
            s["music"] = {{"playing", am->MusicPlayer->IsPlaying()},
                          {"pending", clip && clip->Pending()},
                          {"position", am->MusicPlayer->Position()}};
        }
        if (const sn::GameControl* gc = sn::GameControl::instance) {
            nlohmann::json board;
            board["status"] = int(gc->status);
            board["busy"] = gc->isEnd;
            board["won"] = gc->HasWon();
            board["lifted"] = gc->status == sn::Status::Chosen ? gc->colorInt : 0;
            board["moves"] = gc->MovesMade();
            board["hint"] = gc->HintShown();
            int chosen = -1;
            nlohmann::json floors = nlohmann::json::array();
            const sn::Camera* cam = engine.MainCamera();
            const float dpi = engine.screen.dpiScale > 0.0f ? engine.screen.dpiScale : 1.0f;
            for (size_t i = 0; i < gc->floor.size(); ++i) {
                const sn::Node* f = gc->floor[i];
                if (!f) continue;
                if (f == gc->choiceOne && gc->status == sn::Status::Chosen) chosen = int(i);
                nlohmann::json fl;
                if (cam) {
                    const glm::vec3 p = cam->WorldToScreenPoint(f->Position() + glm::vec3(0.0f, 0.25f, 0.0f));
                    fl["x"] = p.x / dpi;
                    fl["y"] = (float(engine.screen.height) - p.y) / dpi;
                }
                nlohmann::json ys = nlohmann::json::array();
                for (int k = 0; k < f->ChildCount(); ++k) ys.push_back(f->Child(k)->LocalPosition().y);
                fl["pieceY"] = ys;
                floors.push_back(fl);
            }
            board["chosen"] = chosen;
            board["floors"] = floors;
            s["board"] = board;
        }
    }
    Reply() = s.dump();
    return Reply().c_str();
}

// Another tab of the page is taking over: this one saves as on quit and stops for good, so that it
// writes nothing more; the page lets the other tab have the game once this returns.
EMSCRIPTEN_KEEPALIVE void stacknest_leave() {
    if (!game || !game->running) return;
    game->running = false;
    emscripten_cancel_main_loop();
    game->session->Finish();
    sn::LogInfo("the game moved to another tab; this one has saved and stopped");
}

// A preference through the player's real store (the storage test writes one, reloads, reads it).
EMSCRIPTEN_KEEPALIVE int stacknest_set_pref(const char* key, const char* value) {
    // A game that has stopped holds no claim on the stores any more: another tab owns them.
    if (!game || !game->running || !key || !value) return 0;
    return game->session->GetEngine().Prefs().SetString(key, value) ? 1 : 0;
}

// The preference as JSON: a string, a number (the settings are ints), or null when it is not set.
EMSCRIPTEN_KEEPALIVE const char* stacknest_get_pref(const char* key) {
    nlohmann::json v;
    if (game && game->running && key) {
        const sn::PreferenceStore& prefs = game->session->GetEngine().Prefs();
        switch (prefs.TypeOf(key).value_or(sn::StoreType::String)) {
            case sn::StoreType::Int:
                v = prefs.GetInt(key);
                break;
            case sn::StoreType::Float:
                v = prefs.GetFloat(key);
                break;
            default:
                if (prefs.HasKey(key)) v = prefs.GetString(key);
        }
    }
    Reply() = v.dump();
    return Reply().c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    sn::RouteLogToConsole();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = sn::app::ParseOptions(args);
    if (!parsed.ok) {
        // A bad query string is the player's typo, not a reason to show nothing: play with defaults.
        sn::LogWarnF("ignoring the page's options: {}", parsed.error);
        parsed = sn::app::ParseOptions({});
    }
    // The page packs the assets at /assets.
    setenv("STACKNEST_ASSETS", "/assets", 1);

    game = new WebGame();
    game->platform.SetAudioSource([](float* out, int frames) { game->mixer.Mix(out, frames); });
    game->session = std::make_unique<sn::app::Session>(parsed.options, game->platform, &game->mixer);
    if (!game->session->Start()) {
        sn::LogError("the game could not start");
        return 1;
    }
    game->running = true;
    // Animation frames (fps 0); main returns and the page keeps the game alive.
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
