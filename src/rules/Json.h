#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/Status.h"

namespace sn::rules {

// How a reader meets a fault. Strict (the tools): every field present and known, and the first
// fault refuses the whole file. Lenient (the game): a field at fault keeps its built-in value, the
// reader goes on, and the caller logs every fault; unknown fields are left alone.
enum class ReadMode { Strict, Lenient };

// Parses a whole data file without exceptions. A key given twice in one object is a fault too: the
// parser would keep the last silently, so a pasted line could replace a board or a price unseen.
Status ParseJson(std::string_view text, std::string_view source, nlohmann::json& out);

// Reads the fields of one JSON object into values that keep their built-in contents when the file's
// field is missing or wrong. Each call returns whether the file's value was taken. Faults go to
// `status` as "<source>: field "<prefix><name>": <why>"; in strict mode every read after the first
// fault does nothing.
class JsonFields {
  public:
    JsonFields(const nlohmann::json& object, std::string source, ReadMode mode, Status& status,
               std::string prefix = {});

    bool Int(std::string_view name, int& out, int min, int max);
    bool Int64(std::string_view name, int64_t& out, int64_t min, int64_t max);
    bool Bool(std::string_view name, bool& out);
    // length < 0: any length.
    bool Ints(std::string_view name, std::vector<int>& out, int length, int min, int max);
    bool Floats(std::string_view name, std::vector<float>& out, int length, double min, double max);
    bool Doubles(std::string_view name, std::vector<double>& out, int length, double min, double max);
    bool Bools(std::string_view name, std::vector<bool>& out, int length);
    // Non-empty names.
    bool Strings(std::string_view name, std::vector<std::string>& out, int length);
    // A nested object, or null (a fault) when it is missing or not an object.
    const nlohmann::json* Object(std::string_view name);
    // The field itself, or null (no fault) when it is absent; for fields of a shape of their own.
    const nlohmann::json* Find(std::string_view name);

    // A fault across fields, or in a field read by hand.
    void Refuse(std::string_view name, std::string_view why);
    // Strict mode: a field nobody asked for is most likely a misspelt one.
    void RejectUnknown();
    // Strict mode after a fault: nothing more is read.
    bool Stopped() const { return mode_ == ReadMode::Strict && !status_.Ok(); }
    const std::string& Source() const { return source_; }
    const std::string& Prefix() const { return prefix_; }
    ReadMode Mode() const { return mode_; }

  private:
    const nlohmann::json* Take(std::string_view name);
    template <class T, class Convert>
    bool List(std::string_view name, std::vector<T>& out, int length, std::string_view what, Convert convert);

    const nlohmann::json& object_;
    std::string source_;
    std::string prefix_;
    ReadMode mode_;
    Status& status_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace sn::rules
