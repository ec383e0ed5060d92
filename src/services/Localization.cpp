/*
 * Restores the stored language, loads its phrase table and writes the texts into the labels that
 * carry a term. On creation the stored number sets the enum, the enum gives a name and the name
 * picks the .po file. After that a frame check compares the active scene and its load time with
 * those of the last pass, and relabels when either differs. The enum and the label table are
 * separate state: SetLanguageIsChinese() changes only the first, SetLanguage() only the second.
 */
#include "services/Localization.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace sn {

Localization* Localization::Instance = nullptr;

void Localization::OnCreated() {
    if (!KeepAsTheOnly(Instance)) return;
    UpgradeLanguage();
    // The labels start in the language just restored; nothing else sets them until the player switches.
    const std::string_view name = NameOf(languageIsChinese);
    SetLanguage(name.empty() ? std::string_view("English") : name);
}

void Localization::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void Localization::UpgradeLanguage() {
    const int stored = GetEngine().Prefs().GetInt("CurrentLanguage", 1);
    // Another number, such as 2 for AR, is ignored and the field keeps the value it had, CN by
    // default.
    if (stored == 0 || stored == 1) languageIsChinese = Language(stored);
}

void Localization::SetLanguageIsChinese(Language language) {
    languageIsChinese = language;
}

void Localization::Fail() {
    Node* b = button.get();
    if (!b) return;
    if (auto* btn = b->GetComponent<Button>()) btn->interactable = false;
    if (b->ChildCount() > 0) b->Child(b->ChildCount() - 1)->SetActive(true);
}

std::string_view Localization::NameOf(Language language) {
    switch (language) {
        case Language::CN:
            return "Chinese";
        case Language::EN:
            return "English";
        default:
            return {};
    }
}

bool Localization::SetLanguage(std::string_view name) {
    std::string file;
    if (name == "Chinese")
        file = "zh.po";
    else if (name == "English")
        file = "en.po";
    else {
        LogWarnF("localization: no language named \"{}\"; the labels stay in {}", name, languageName_);
        return false;
    }
    // The new table takes the old one's place even when Load() fails, so texts of the previous
    // language are not mixed in. A label whose term is not found keeps the text it shows.
    PhraseTable table;
    table.Load(GetEngine().app.assetsDir + "/phrases/" + file);
    table_ = std::move(table);
    languageName_ = std::string(name);
    Relabel();
    return true;
}

const std::string* Localization::Translate(std::string_view term) const {
    return table_.Find(term);
}

void Localization::Relabel() {
    Engine& e = GetEngine();
    for (Text* t : e.FindAll<Text>(true)) {
        if (t->term.empty()) continue;
        if (const std::string* s = Translate(t->term)) t->text = *s;
    }
    relabelled_ = e.scenes.Active();
    relabelledAt_ = e.time.SceneLoadedAt();
}

// A newly loaded scene's labels are set on its first frame.
void Localization::OnFrame() {
    const Engine& e = GetEngine();
    if (e.scenes.Active() != relabelled_ || e.time.SceneLoadedAt() != relabelledAt_) Relabel();
}

}  // namespace sn
