/*
 * Takes typed values out of a JSON object, with each reader following the same steps: find the
 * field, check its type, check its length or range, and only then write to out. The first failed
 * check logs its reason through Refuse and returns false with out untouched, so callers can fill
 * in defaults beforehand. List readers collect into a local vector first, which makes a list taken
 * whole or not at all.
 */
#include "state/JsonFields.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace sn {

void JsonFields::Refuse(std::string_view name, std::string_view why) const {
    // The prefix goes directly before the field name, so it must bring its own separator.
    LogWarnF("{}: field \"{}{}\" {}; using the built-in value", file_, prefix_, name, why);
}

const nlohmann::json* JsonFields::Field(std::string_view name) const {
    // A document that is not an object has no fields, so each reader then reports its field as
    // missing. The returned pointer leads into the caller's JSON, which is held by reference and
    // must outlive this reader.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

bool JsonFields::Int(std::string_view name, int& out, int min, int max) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    // A number written as 3.0 is a float to the JSON library and is refused here.
    if (!f->is_number_integer()) return Refuse(name, "is not an integer"), false;
    // Read at 64 bits so that 3000000000 fails the range check instead of being cut down to an
    // int. Both bounds are allowed values.
    const auto v = f->get<std::int64_t>();
    if (v < min || v > max) return Refuse(name, fmt::format("is outside {} to {}", min, max)), false;
    out = int(v);
    return true;
}

bool JsonFields::Bool(std::string_view name, bool& out) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    // The numbers 0 and 1 and the text "true" are refused as well.
    if (!f->is_boolean()) return Refuse(name, "is not true or false"), false;
    out = f->get<bool>();
    return true;
}

namespace {
bool LengthOk(const nlohmann::json& f, int length) {
    // A negative length accepts a list of any size, the empty one included.
    return f.is_array() && (length < 0 || int(f.size()) == length);
}
std::string LengthWhy(int length) {
    return length < 0 ? std::string("is not a list") : fmt::format("is not a list of {}", length);
}
}  // namespace

bool JsonFields::Ints(std::string_view name, std::vector<int>& out, int length, int min, int max) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    if (!LengthOk(*f, length)) return Refuse(name, LengthWhy(length)), false;
    std::vector<int> v;
    for (const auto& e : *f) {
        // One bad element refuses the entire list; the elements before it are dropped with v.
        if (!e.is_number_integer()) return Refuse(name, "holds a value that is not an integer"), false;
        const auto i = e.get<std::int64_t>();
        if (i < min || i > max)
            return Refuse(name, fmt::format("holds a value outside {} to {}", min, max)), false;
        v.push_back(int(i));
    }
    out = std::move(v);
    return true;
}

bool JsonFields::Floats(std::string_view name, std::vector<float>& out, int length, float min, float max) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    if (!LengthOk(*f, length)) return Refuse(name, LengthWhy(length)), false;
    std::vector<float> v;
    for (const auto& e : *f) {
        // Whole numbers pass too, so 3 is read as 3.0.
        if (!e.is_number()) return Refuse(name, "holds a value that is not a number"), false;
        const double d = e.get<double>();
        // The range is checked at double precision, before the value is narrowed to float.
        if (!std::isfinite(d) || d < min || d > max)
            return Refuse(name, fmt::format("holds a value outside {} to {}", min, max)), false;
        v.push_back(float(d));
    }
    out = std::move(v);
    return true;
}

bool JsonFields::Bools(std::string_view name, std::vector<bool>& out, int length) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    if (!LengthOk(*f, length)) return Refuse(name, LengthWhy(length)), false;
    std::vector<bool> v;
    for (const auto& e : *f) {
        if (!e.is_boolean()) return Refuse(name, "holds a value that is not true or false"), false;
        v.push_back(e.get<bool>());
    }
    out = std::move(v);
    return true;
}

bool JsonFields::Strings(std::string_view name, std::vector<std::string>& out, int length) {
    const auto* f = Field(name);
    if (!f) return Refuse(name, "is missing"), false;
    if (!LengthOk(*f, length)) return Refuse(name, LengthWhy(length)), false;
    std::vector<std::string> v;
    for (const auto& e : *f) {
        // The type is tested first because get_ref throws on a value that is not a string. An
        // empty string counts as no name.
        if (!e.is_string() || e.get_ref<const std::string&>().empty())
            return Refuse(name, "holds a value that is not a name"), false;
        v.push_back(e.get<std::string>());
    }
    out = std::move(v);
    return true;
}

}  // namespace sn
