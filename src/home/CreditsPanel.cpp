/*
 * Turns the plain NOTICE text into pages and shows them one at a time. The first opening reads the
 * file through Load; Paginate cuts it at blank lines into sections and packs those into pages, and
 * later openings reuse pages_. Page changes go through Show, which keeps page_ within pages_ and
 * sets the texts and both buttons to match.
 */
#include "home/CreditsPanel.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/AudioManager.h"

namespace sn {

CreditsPanel* CreditsPanel::instance = nullptr;

namespace {

size_t Indent(std::string_view line) {
    size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
    return s.substr(Indent(s));
}

// A slash counts as an end too, so a line closing with a web address is not joined to the next.
bool EndsSentence(std::string_view s) {
    return !s.empty() && std::string_view(".:)/").find(s.back()) != std::string_view::npos;
}

bool Numbered(std::string_view s) {
    size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    return digits > 0 && digits < s.size() && s[digits] == '.';
}

// One section of NOTICE as the panel shows it: a heading, then one line per entry, an entry's
// details right after it, a blank line before each entry of its own.
std::string Section(const std::vector<std::string_view>& lines) {
    bool allFlush = true;
    for (std::string_view l : lines) allFlush = allFlush && Indent(l) == 0;
    std::string out;
    if (allFlush) {
        for (std::string_view l : lines) out += (out.empty() ? "" : " ") + std::string(Trim(l));
        return out;
    }
    // Reading lines[0] needs at least one line; endSection returns early on an empty block.
    size_t first = 0;
    if (Indent(lines[0]) == 0) {
        out = std::string(Trim(lines[0]));
        first = 1;
    }
    std::string last;
    size_t lastIndent = 0;
    // An indent below 4 marks an entry of its own, a deeper one a detail of the entry above. While
    // out is empty no separator is added, so a section without a heading does not start with blank
    // lines.
    auto flush = [&] {
        if (last.empty()) return;
        if (!out.empty()) out += lastIndent < 4 ? "\n\n" : "\n";
        out += last;
        last.clear();
    };
    for (size_t i = first; i < lines.size(); ++i) {
        const size_t indent = Indent(lines[i]);
        const std::string_view text = Trim(lines[i]);
        // A line goes on from the one before when that one stopped mid-sentence at the same indent
        // (a deeper one is an entry's details), or inside a numbered item.
        const bool goesOn = !last.empty() && !EndsSentence(last) &&
                            (indent == lastIndent || (indent > lastIndent && Numbered(last)));
        // "1. Redistributions must" at indent 2 takes in a following line at indent 5. lastIndent
        // stays 2 and last still begins with its number, so a third line at indent 5 joins as
        // well.
        if (goesOn) {
            last += ' ';
            last += text;
            continue;
        }
        flush();
        last = std::string(text);
        lastIndent = indent;
    }
    flush();
    return out;
}

// The newline's own character is counted too: "ab\ncd" with a lineCost of 40 costs 5 + 40 = 45.
size_t Cost(std::string_view text, size_t lineCost) {
    size_t cost = text.size();
    for (char c : text)
        if (c == '\n') cost += lineCost;
    return cost;
}

}  // namespace

std::vector<std::string> CreditsPanel::Paginate(std::string_view notice, size_t budget) {
    constexpr size_t kLineCost = 40;
    std::vector<std::string> sections;
    std::vector<std::string_view> lines;
    auto endSection = [&] {
        if (lines.empty()) return;
        // A block that starts indented goes on with the section above (a licence's next
        // paragraph), so no page ends in the middle of a licence.
        if (Indent(lines[0]) > 0 && !sections.empty())
            sections.back() += "\n\n" + Section(lines);
        else
            sections.push_back(Section(lines));
        lines.clear();
    };
    while (!notice.empty()) {
        const size_t eol = notice.find('\n');
        const std::string_view line = notice.substr(0, eol);
        notice = eol == std::string_view::npos ? std::string_view() : notice.substr(eol + 1);
        if (Trim(line).empty())
            endSection();
        else
            lines.push_back(line);
    }
    // The text may end without a blank line, which would otherwise drop its last section.
    endSection();

    std::vector<std::string> pages;
    for (std::string& s : sections) {
        // Sections costing 600 and 700 share a page, as 600 + 80 + 700 = 1380 is within 1400; 650
        // and 700 make 1430 and do not. A section over the budget by itself still gets one whole
        // page.
        if (!pages.empty() && Cost(pages.back(), kLineCost) + 2 * kLineCost + Cost(s, kLineCost) <= budget)
            pages.back() += "\n\n" + s;
        else
            pages.push_back(std::move(s));
    }
    return pages;
}

void CreditsPanel::OnCreated() {
    instance = this;
}

void CreditsPanel::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

bool CreditsPanel::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void CreditsPanel::Toggle() {
    if (!panel) return;
    if (IsOpen()) {
        panel->SetActive(false);
        return;
    }
    // Pages must be loaded before Show, which counts them.
    Load();
    panel->SetActive(true);
    Show(0);
}

void CreditsPanel::Next() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("click");
    Show(page_ + 1);
}

void CreditsPanel::Previous() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("click");
    Show(page_ - 1);
}

void CreditsPanel::Load() {
    if (loaded_) return;
    // Set before the read, so a file that fails is neither tried nor logged again at the next
    // opening.
    loaded_ = true;
    std::vector<uint8_t> bytes;
    if (noticePath.empty() || !ReadWholeFile(noticePath, bytes)) {
        LogWarnF("{}: cannot be opened; the credits panel shows no credits", noticePath);
        return;
    }
    pages_ = Paginate(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void CreditsPanel::Show(int page) {
    const int count = int(pages_.size());
    // std::clamp needs its upper bound not below the lower, so zero pages are handled apart. Next
    // on the last page simply shows that page again.
    page_ = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    if (body) body->text = count == 0 ? std::string() : pages_[size_t(page_)];
    if (pageText) pageText->text = count == 0 ? std::string() : fmt::format("{}/{}", page_ + 1, count);
    auto enable = [](Node* n, bool on) {
        if (!n) return;
        if (auto* b = n->GetComponent<Button>()) b->interactable = on;
        if (auto* g = n->GetComponent<Image>()) g->SetAlpha(on ? 1.0f : 0.4f);
    };
    enable(previous, page_ > 0);
    enable(next, page_ + 1 < count);
}

}  // namespace sn
