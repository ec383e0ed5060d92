#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sn::tools {

// Why text is not valid JSON, in the parser's words (without its exception-id prefix); the
// parser's exceptions are caught inside, so the tools stay free of them.
inline std::string JsonParseError(std::string_view text) {
    using json = nlohmann::json;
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
            if (size_t at = message.find("] "); at != std::string::npos) message = message.substr(at + 2);
            return false;
        }
    } grabber;
    json::sax_parse(text, &grabber);
    return grabber.message.empty() ? "?" : grabber.message;
}

}  // namespace sn::tools
