#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace sn {

class Node;
class Text;

// The credits inside the game: the artwork's attribution and every shipped library with its
// licence, read from the NOTICE the assets carry (the web page's credits show the same file), a
// page at a time. Opened and closed from the settings (ButtonControl::Credits).
class CreditsPanel : public Behaviour {
  public:
    static CreditsPanel* instance;

    // Configured: the panel, the text that shows a page, the page count label and the two page
    // buttons; the NOTICE's path.
    Node* panel = nullptr;
    Text* body = nullptr;
    Text* pageText = nullptr;
    Node* previous = nullptr;
    Node* next = nullptr;
    std::string noticePath;

    void OnCreated() override;
    void OnDestroyed() override;

    // Opens on the first page, or closes.
    void Toggle();
    bool IsOpen() const;
    void Next();
    void Previous();
    int Page() const { return page_; }
    const std::vector<std::string>& Pages() const { return pages_; }

    // NOTICE is plain text wrapped at a desk's width: its paragraphs are joined back into lines
    // the panel wraps itself, and gathered into pages of about `budget` characters (a line break
    // counting as a short line's worth), each section whole.
    static std::vector<std::string> Paginate(std::string_view notice, size_t budget = kPageBudget);
    static constexpr size_t kPageBudget = 1400;

  private:
    void Load();
    void Show(int page);

    std::vector<std::string> pages_;
    int page_ = 0;
    bool loaded_ = false;
};

}  // namespace sn
