#include "textform/text_form_reader.h"

#include <algorithm>
#include <cstring>

#include "textform/text_form_document.h"
#include "textform/text_form_parser.h"
#include "textform/text_form_values.h"

namespace sonavel {

namespace {

// The header fields that fix the layout: a document must agree with the dump in them.
constexpr const char* layoutFields[] = {"magic1",    "magic2",     "version",     "kind",
                                        "bankCount", "voiceCount", "lengthBlocks"};

std::string shown(const std::string& path) {
    return path.empty() ? "." : path;
}

// What the document holds where a value was expected, shortened for the message; an object or
// an array only by its kind, as it may be nested deeper than is worth writing out.
std::string found(const TextDocument& value) {
    if (value.is_object()) return ", found an object";
    if (value.is_array()) return ", found an array";
    std::string text = value.dump(-1, ' ', true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return ", found " + text;
}

// Objects with the same members, arrays of the same length, null where the skeleton is null; the
// values themselves are checked field by field later.
std::string check_shape(const TextDocument& document, const TextDocument& skeleton,
                        const std::string& path) {
    if (skeleton.is_object()) {
        if (!document.is_object()) return shown(path) + ": expected an object" + found(document);
        for (const auto& [key, value] : skeleton.items())
            if (!document.contains(key)) return path + "." + key + ": missing field";
        for (const auto& [key, value] : document.items())
            if (!skeleton.contains(key)) return path + "." + key + ": unknown field";
        for (const auto& [key, value] : skeleton.items()) {
            std::string error = check_shape(document.at(key), value, path + "." + key);
            if (!error.empty()) return error;
        }
    } else if (skeleton.is_array()) {
        if (!document.is_array() || document.size() != skeleton.size())
            return shown(path) + ": expected an array of " + std::to_string(skeleton.size()) +
                   " elements, as the dump's layout has" + found(document);
        for (size_t i = 0; i < skeleton.size(); ++i) {
            std::string error =
                check_shape(document[i], skeleton[i], path + "[" + std::to_string(i) + "]");
            if (!error.empty()) return error;
        }
    } else if (skeleton.is_null() && !document.is_null()) {
        return path + ": expected null, as the dump has none" + found(document);
    }
    return "";
}

std::string check_format(const TextDocument& document) {
    if (!document.is_object()) return ".: expected an object" + found(document);
    if (!document.contains("format") || document["format"] != TextFormName)
        return std::string(".format: expected \"") + TextFormName + "\"" +
               (document.contains("format") ? found(document["format"]) : "");
    if (!document.contains("version") || document["version"] != TextFormVersion)
        return ".version: expected " + std::to_string(TextFormVersion) +
               (document.contains("version") ? found(document["version"]) : "");
    return "";
}

std::string check_layout(const TextDocument& document, const TextDocument& skeleton) {
    if (!document.contains("header") || !document["header"].is_object()) return "";
    for (const char* field : layoutFields) {
        const TextDocument& header = document["header"];
        if (header.contains(field) && header[field].is_number_integer() &&
            header[field] != skeleton["header"][field])
            return std::string(".header.") + field + ": expected " +
                   skeleton["header"][field].dump() + " as in the dump" + found(header[field]) +
                   "; a document applies to a dump of its own layout only";
    }
    return "";
}

std::string integer_error(const TextDocument& value, ValueRange range) {
    return ": expected an integer from " + std::to_string(range.low) + " to " +
           std::to_string(range.high) + found(value);
}

bool in_range(const TextDocument& value, ValueRange range) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(range.high);
    const int64_t number = value.get<int64_t>();
    return number >= range.low && number <= range.high;
}

// Checks one value and stores it.
std::string read_leaf(const TextDocument& value, const Leaf& leaf, const std::string& path,
                      ParameterImage& image) {
    switch (leaf.field->shape) {
    case Shape::Name: {
        auto bytes = value.is_string() ? name_bytes(value.get<std::string>()) : std::nullopt;
        if (!bytes)
            return path + ": expected a name of at most 12 characters from U+0000 to U+00FF" +
                   found(value);
        memcpy(image.bytes + leaf.offset, bytes->data(), NameLength);
        return "";
    }
    case Shape::Flag:
        if (!value.is_boolean()) return path + ": expected true or false" + found(value);
        store_leaf_value(image.bytes, leaf, value.get<bool>());
        return "";
    case Shape::Key: {
        const TextDocument& number = value["number"];
        if (!in_range(number, leaf_range(leaf)))
            return path + ".number" + integer_error(number, leaf_range(leaf));
        const int key = number.get<int>();
        if (value["note"] != key_note(key))
            return path + ".note: expected \"" + key_note(key) + "\", the note of key " +
                   std::to_string(key) + found(value["note"]);
        store_leaf_value(image.bytes, leaf, key);
        return "";
    }
    default:
        if (!in_range(value, leaf_range(leaf)))
            return path + integer_error(value, leaf_range(leaf));
        store_leaf_value(image.bytes, leaf, value.get<int64_t>());
        return "";
    }
}

std::string read_other_bytes(const TextDocument& runs, const TextDocument& skeleton,
                             ParameterImage& image) {
    for (size_t i = 0; i < skeleton.size(); ++i) {
        const std::string path = ".otherBytes[" + std::to_string(i) + "]";
        const TextDocument& run = runs[i];
        if (run["offset"] != skeleton[i]["offset"])
            return path + ".offset: expected " + skeleton[i]["offset"].dump() +
                   found(run["offset"]);
        const size_t digits = skeleton[i]["hex"].get_ref<const std::string&>().size();
        auto bytes =
            run["hex"].is_string() && run["hex"].get_ref<const std::string&>().size() == digits
                ? hex_bytes(run["hex"].get<std::string>())
                : std::nullopt;
        if (!bytes)
            return path + ".hex: expected " + std::to_string(digits) + " hex digits" +
                   found(run["hex"]);
        memcpy(image.bytes + run["offset"].get<long>(), bytes->data(), bytes->size());
    }
    return "";
}

// The arrays and objects nested in value, value itself included.
int nesting(const TextDocument& value) {
    if (!value.is_structured()) return 0;
    int inner = 0;
    for (const TextDocument& element : value) inner = std::max(inner, nesting(element));
    return inner + 1;
}

// The deepest nesting a document of the form has: that of a full dump with a bank and a voice,
// whose records hold every kind of member there is.
int form_depth() {
    DumpFileHeader header{};
    header.kind = FullDump;
    header.bankCount = 1;
    header.voiceCount = 1;
    ParameterImage image;
    clear_parameter_image(image);
    return nesting(dump_document(image, text_layout(header)));
}

} // namespace

std::string read_document(const std::string& text, const TextLayout& layout,
                          ParameterImage& image) {
    static const int maxDepth = form_depth();
    TextDocument document;
    std::string error = parse_document(text, maxDepth, document);
    if (error.empty()) error = check_format(document);
    // The dump's shape with its header: what the document must agree with.
    clear_parameter_image(image);
    memcpy(image.bytes + HeaderOffset, &layout.header, sizeof layout.header);
    const TextDocument skeleton = dump_document(image, layout);
    clear_parameter_image(image);
    if (error.empty()) error = check_layout(document, skeleton);
    if (error.empty()) error = check_shape(document, skeleton, "");
    if (!error.empty()) return error;
    for (const RecordPlace& record : record_places(layout)) {
        const TextDocument& object =
            record.index >= 0 ? document[record.key][size_t(record.index)] : document[record.key];
        for_each_leaf(record, [&](const Leaf& leaf) {
            if (error.empty())
                error = read_leaf(leaf_slot(object, leaf), leaf, leaf_path(record, leaf), image);
        });
        if (!error.empty()) return error;
    }
    return read_other_bytes(document["otherBytes"], skeleton["otherBytes"], image);
}

} // namespace sonavel
