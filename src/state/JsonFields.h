#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sn {

// Reads one field of a data file into out. A missing or wrongly typed field, or one of the wrong
// length (length >= 0) or outside [min, max], leaves out as it was (the built-in value) and logs
// one line naming the file and the field. Returns whether the file's value was taken.
class JsonFields {
  public:
    JsonFields(const nlohmann::json& object, std::string file, std::string prefix = {})
        : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {}

    bool Int(std::string_view name, int& out, int min, int max);
    bool Bool(std::string_view name, bool& out);
    bool Ints(std::string_view name, std::vector<int>& out, int length, int min, int max);
    bool Floats(std::string_view name, std::vector<float>& out, int length, float min, float max);
    bool Bools(std::string_view name, std::vector<bool>& out, int length);
    bool Strings(std::string_view name, std::vector<std::string>& out, int length);

    // Logs one line about a field (for checks across fields).
    void Refuse(std::string_view name, std::string_view why) const;
    const nlohmann::json* Field(std::string_view name) const;

  private:
    const nlohmann::json& object_;
    std::string file_;
    std::string prefix_;
};

}  // namespace sn
