#include "textform/text_form_parser.h"

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sonavel {

namespace {

// The library's number error: a number beyond the range of a double.
constexpr int NumberOverflow = 406;

// Builds the document from the parser's events, as the library's own reader does, and stops the
// parse at the first thing it refuses. Values are only ever added to the innermost open array or
// object, so the pointers to the outer ones stay valid.
class DocumentBuilder {
  public:
    using number_integer_t = TextDocument::number_integer_t;
    using number_unsigned_t = TextDocument::number_unsigned_t;
    using number_float_t = TextDocument::number_float_t;
    using string_t = TextDocument::string_t;
    using binary_t = TextDocument::binary_t;

    DocumentBuilder(TextDocument& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(number_integer_t value) { return put(value); }
    bool number_unsigned(number_unsigned_t value) { return put(value); }
    bool number_float(number_float_t value, const string_t&) { return put(value); }
    bool string(string_t& value) { return put(std::move(value)); }
    // Part of the interface the parser expects; JSON text holds no binary values.
    bool binary(binary_t& value) { return put(TextDocument::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(TextDocument::object()); }
    bool start_array(std::size_t) { return open(TextDocument::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& key) {
        key_ = std::move(key);
        if (!open_.back().keys.insert(key_).second)
            return refuse(next_path() + ": the key \"" + key_ + "\" is given twice in its object");
        return true;
    }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& error) {
        if (error.id == NumberOverflow)
            return refuse(next_path() + ": the number " + shortened(token) +
                          " is too large to read");
        const std::string what = error.what();
        const size_t start = what.find("] ");
        return refuse(".: not well-formed JSON: " +
                      (start == std::string::npos ? what : what.substr(start + 2)));
    }

    const std::string& refusal() const { return refusal_; }

  private:
    struct Open {
        TextDocument* value;
        std::string path;                     // empty for the document itself
        std::unordered_set<std::string> keys; // of an object, so far
    };

    TextDocument& root_;
    const int maxDepth_;
    std::vector<Open> open_;
    std::string key_; // the key of the next value in an object
    std::string refusal_;

    static std::string shortened(std::string text) {
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }

    // The path of the value that comes next.
    std::string next_path() const {
        if (open_.empty()) return ".";
        const Open& inner = open_.back();
        if (inner.value->is_object()) return inner.path + "." + key_;
        return (inner.path.empty() ? "." : inner.path) + "[" + std::to_string(inner.value->size()) +
               "]";
    }

    TextDocument* place(TextDocument&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        TextDocument& inner = *open_.back().value;
        if (inner.is_array()) {
            inner.push_back(std::move(value));
            return &inner.back();
        }
        // The key is new (key() saw to that): appended without the object's own search for it,
        // which looks through every member before.
        auto& members = static_cast<TextDocument::object_t::Container&>(
            inner.get_ref<TextDocument::object_t&>());
        members.emplace_back(key_, std::move(value));
        return &members.back().second;
    }

    bool put(TextDocument value) {
        place(std::move(value));
        return true;
    }

    bool open(TextDocument value) {
        std::string path = next_path();
        if (int(open_.size()) >= maxDepth_)
            return refuse(path + ": nested deeper than the " + std::to_string(maxDepth_) +
                          " levels a document has");
        TextDocument* placed = place(std::move(value));
        open_.push_back({placed, open_.empty() ? std::string() : std::move(path), {}});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    bool refuse(std::string why) {
        refusal_ = std::move(why);
        return false;
    }
};

} // namespace

std::string parse_document(const std::string& text, int maxDepth, TextDocument& document) {
    document = TextDocument();
    DocumentBuilder builder(document, maxDepth);
    TextDocument::sax_parse(text, &builder);
    return builder.refusal();
}

} // namespace sonavel
