/*
 * Parses JSON text without exceptions and reads typed fields out of one object, gathering faults
 * in a Status owned by the caller. The typed readers go through Take, which looks the field up
 * with Find and reports a missing one, then check type and range before they write to the output.
 * Array readers share List and supply only the conversion of one entry. Find records each name
 * asked for, and RejectUnknown compares that record with the object, so it belongs after the last
 * read.
 */
#include "rules/Json.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace sn::rules {

namespace {

using nlohmann::json;

// Why text is not valid JSON, in the parser's words (without its exception-id prefix).
std::string ParseError(std::string_view text) {
    // The non-throwing parse says only that it failed, so the text is parsed a second time with
    // this handler. It accepts each event, keeps the message of the error and returns false to
    // stop there.
    struct Grabber : nlohmann::json_sax<json> {
        std::string message;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
            message = ex.what();
            // Cuts a prefix such as "[json.exception.parse_error.101] " by keeping what follows
            // the first "] ".
            if (size_t at = message.find("] "); at != std::string::npos) message = message.substr(at + 2);
            return false;
        }
    } grabber;
    json::sax_parse(text, &grabber);
    return grabber.message.empty() ? "?" : grabber.message;
}

// The parser stores non-negative integers as unsigned, so that case comes first: a value above the
// int64_t maximum is refused instead of wrapping negative. A number written 3.0 is a float and is
// refused too.
bool WholeNumber(const json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = int64_t(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<int64_t>();
    return true;
}

// Writes `out` even when the range check fails, so callers pass a temporary and not the caller's
// value.
bool Number(const json& v, double min, double max, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= min && out <= max;
}

}  // namespace

Status ParseJson(std::string_view text, std::string_view source, json& out) {
    // One set of keys per open object; the parser reports keys and objects in document order.
    std::vector<std::set<std::string>> open;
    std::string twice;
    auto watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty() && twice.empty()) {
            const auto& key = parsed.get_ref<const std::string&>();
            // Only the innermost open object is consulted, so the same key in two different
            // objects is fine. The first repeat is the one reported.
            if (!open.back().insert(key).second) twice = key;
        }
        return true;
    };
    // The last argument turns exceptions off; bad text then yields a discarded value.
    out = json::parse(text.begin(), text.end(), watch, false);
    if (out.is_discarded())
        return Status::Fail(fmt::format("{}: not valid JSON: {}", source, ParseError(text)));
    if (!twice.empty()) return Status::Fail(fmt::format("{}: field \"{}\" is given twice", source, twice));
    return {};
}

// The object and the status are held by reference and must outlive the reader. A strict reader
// given a status that already holds a fault reads nothing.
JsonFields::JsonFields(const json& object, std::string source, ReadMode mode, Status& status,
                       std::string prefix)
    : object_(object), source_(std::move(source)), prefix_(std::move(prefix)), mode_(mode), status_(status) {}

void JsonFields::Refuse(std::string_view name, std::string_view why) {
    // Keeps a strict read to its first fault, while a lenient read adds one message per fault.
    if (Stopped()) return;
    status_.Add(fmt::format("{}: field \"{}{}\": {}{}", source_, prefix_, name, why,
                            mode_ == ReadMode::Lenient ? "; using the built-in value" : ""));
}

const json* JsonFields::Find(std::string_view name) {
    if (Stopped() || !object_.is_object()) return nullptr;
    // Recorded even when the field is absent or later refused, so RejectUnknown complains only of
    // names that were not asked for.
    seen_.insert(std::string(name));
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

const json* JsonFields::Take(std::string_view name) {
    if (Stopped()) return nullptr;
    const json* v = Find(name);
    if (v == nullptr) Refuse(name, "missing");
    return v;
}

bool JsonFields::Int(std::string_view name, int& out, int min, int max) {
    int64_t v = 0;
    // The bounds are ints, so a value that passes them fits the cast below.
    if (!Int64(name, v, min, max)) return false;
    out = int(v);
    return true;
}

bool JsonFields::Int64(std::string_view name, int64_t& out, int64_t min, int64_t max) {
    const json* v = Take(name);
    if (v == nullptr) return false;
    int64_t n = 0;
    if (!WholeNumber(*v, n) || n < min || n > max) {
        Refuse(name, fmt::format("expected an integer from {} to {}", min, max));
        return false;
    }
    out = n;
    return true;
}

bool JsonFields::Bool(std::string_view name, bool& out) {
    const json* v = Take(name);
    if (v == nullptr) return false;
    if (!v->is_boolean()) {
        Refuse(name, "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

// Fills a local vector and moves it to `out` only when every entry passes, so one bad entry leaves
// the old contents whole. `convert` returns an empty string on success, or what it expected, which
// becomes "entry 2: expected ..." with entries counted from 0.
template <class T, class Convert>
bool JsonFields::List(std::string_view name, std::vector<T>& out, int length, std::string_view what,
                      Convert convert) {
    const json* v = Take(name);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Refuse(name, length >= 0 ? fmt::format("expected an array of {} {}", length, what)
                                 : fmt::format("expected an array of {}", what));
        return false;
    }
    // Checked before any entry is converted, so a wrong count is reported ahead of a wrong value.
    if (length >= 0 && v->size() != size_t(length)) {
        Refuse(name, fmt::format("expected {} entries, found {}", length, v->size()));
        return false;
    }
    std::vector<T> values;
    for (size_t i = 0; i < v->size(); ++i) {
        T value{};
        if (std::string why = convert((*v)[i], value); !why.empty()) {
            Refuse(name, fmt::format("entry {}: expected {}", i, why));
            return false;
        }
        values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
}

bool JsonFields::Ints(std::string_view name, std::vector<int>& out, int length, int min, int max) {
    return List(name, out, length, "integers", [&](const json& e, int& to) -> std::string {
        int64_t n = 0;
        if (!WholeNumber(e, n) || n < min || n > max)
            return fmt::format("an integer from {} to {}", min, max);
        to = int(n);
        return {};
    });
}

bool JsonFields::Floats(std::string_view name, std::vector<float>& out, int length, double min, double max) {
    return List(name, out, length, "numbers", [&](const json& e, float& to) -> std::string {
        double d = 0;
        // The range is tested on the double, before it is narrowed to float.
        if (!Number(e, min, max, d)) return fmt::format("a number from {} to {}", min, max);
        to = float(d);
        return {};
    });
}

bool JsonFields::Doubles(std::string_view name, std::vector<double>& out, int length, double min,
                         double max) {
    return List(name, out, length, "numbers", [&](const json& e, double& to) -> std::string {
        if (!Number(e, min, max, to)) return fmt::format("a number from {} to {}", min, max);
        return {};
    });
}

bool JsonFields::Bools(std::string_view name, std::vector<bool>& out, int length) {
    // vector<bool> hands out proxies, so the values are gathered as chars first.
    std::vector<char> flags;
    const bool taken =
        List(name, flags, length, "true/false values", [](const json& e, char& to) -> std::string {
            if (!e.is_boolean()) return "true or false";
            to = e.get<bool>();
            return {};
        });
    if (taken) out.assign(flags.begin(), flags.end());
    return taken;
}

bool JsonFields::Strings(std::string_view name, std::vector<std::string>& out, int length) {
    return List(name, out, length, "names", [](const json& e, std::string& to) -> std::string {
        if (!e.is_string() || e.get_ref<const std::string&>().empty()) return "a non-empty name";
        to = e.get<std::string>();
        return {};
    });
}

// Marks only the object's own name as seen; the fields inside it need a JsonFields of their own to
// be read and checked for unknown names.
const json* JsonFields::Object(std::string_view name) {
    const json* v = Take(name);
    if (v != nullptr && !v->is_object()) {
        Refuse(name, "expected an object");
        return nullptr;
    }
    return v;
}

void JsonFields::RejectUnknown() {
    if (mode_ != ReadMode::Strict || Stopped() || !object_.is_object()) return;
    for (const auto& [key, value] : object_.items()) {
        // One unknown name is enough, since the strict reader is stopped once it is refused.
        if (!seen_.contains(key)) return Refuse(key, "unknown field");
    }
}

}  // namespace sn::rules
