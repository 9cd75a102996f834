// A JSON array written one element at a time, in exactly the bytes that a dump
// of the whole value with an indent of 2 gives, so that a command holds one
// element at a time instead of the whole tree and its text.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace tnwk {

class JsonArrayWriter {
public:
    // `depth`: how many levels deep the array stands in the value being
    // written (0: the array is the whole value).
    explicit JsonArrayWriter(std::ostream& out, int depth = 0)
        : out_(out), indent_(2 * static_cast<std::size_t>(depth), ' ') {}

    void Add(const nlohmann::json& element) {
        out_ << (empty_ ? "[\n" : ",\n") << indent_ << "  ";
        empty_ = false;
        // Bytes that are not UTF-8 even after decoding (none in practice) become U+FFFD.
        const std::string text =
            element.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        // A dumped string holds no raw line break: every one is the element's
        // own layout, and moves one level deeper.
        for (const char c : text) {
            out_ << c;
            if (c == '\n') out_ << indent_ << "  ";
        }
    }
    // Ends the array (no line break after it).
    void Finish() { out_ << (empty_ ? "[]" : "\n" + indent_ + "]"); }

private:
    std::ostream& out_;
    std::string indent_;
    bool empty_ = true;
};

} // namespace tnwk
