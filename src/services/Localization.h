#pragma once
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "services/Language.h"
#include "services/PhraseTable.h"

namespace sn {

class Node;
class Scene;

// Holds the current language for the whole run and translates the scene labels that carry a term.
// The labels' language is switched by name, "Chinese" or "English".
class Localization : public Behaviour {
  public:
    static Localization* Instance;

    // The current language (CN or EN despite the name); CN until the stored choice is read.
    Language languageIsChinese = Language::CN;
    // The button Fail() disables.
    Weak<Node> button;

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void SetLanguageIsChinese(Language language);
    // Makes button not clickable and shows its last child.
    void Fail();

    // Switches the labels' phrase table: "Chinese" or "English"; false (and one log line) for any
    // other name, which changes nothing.
    bool SetLanguage(std::string_view name);
    const std::string& CurrentLanguage() const { return languageName_; }
    // The current table's text for term; nullptr when it has none.
    const std::string* Translate(std::string_view term) const;
    // Sets every label with a term in the loaded scenes, hidden ones included.
    void Relabel();

    // The package's name of a language: "Chinese", "English"; empty for AR.
    static std::string_view NameOf(Language language);

  private:
    void UpgradeLanguage();

    std::string languageName_;
    PhraseTable table_;
    // The scene last relabelled, and when it was loaded (an address alone may be reused).
    const Scene* relabelled_ = nullptr;
    double relabelledAt_ = -1.0;
};

}  // namespace sn
