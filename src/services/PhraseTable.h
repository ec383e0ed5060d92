#pragma once
#include <map>
#include <string>
#include <string_view>

namespace sn {

// One language's texts for the scene labels, by term, read from a gettext .po file
// (msgid is the term, msgstr the text; entries without a text are left out).
class PhraseTable {
  public:
    // False (with one log line naming the file and line) when the file is missing or malformed;
    // the table then keeps the entries read before the fault.
    bool Load(const std::string& path);
    bool Parse(std::string_view text, std::string_view fileName);

    // The text of term, or nullptr.
    const std::string* Find(std::string_view term) const;
    size_t Size() const { return phrases_.size(); }
    const std::map<std::string, std::string, std::less<>>& All() const { return phrases_; }

  private:
    std::map<std::string, std::string, std::less<>> phrases_;
};

}  // namespace sn
