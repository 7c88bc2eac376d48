#include "platform/key_script.h"

#include <cctype>
#include <cstdio>

#include "core/cp437.h"
#include "platform/bios_key_words.h"

namespace sonavel {

namespace {
uint16_t word_for_glyphs(const std::string& glyphs, size_t* length) {
    char32_t glyph = decode_utf8(glyphs, length);
    int code = glyph < 0x80 ? int(glyph) : unicode_to_cp437(glyph);
    if (code <= 0) throw KeyScriptError("no key types \"" + glyphs.substr(0, *length) + "\"");
    return bios_word_for_char(uint8_t(code));
}

bool parse_cell(const std::string& text, int* x, int* y) {
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d,%d%n", x, y, &consumed) != 2 ||
        size_t(consumed) != text.size())
        return false;
    return *x >= 0 && *x < 80 && *y >= 0 && *y < 25;
}

struct PointerItem {
    const char* prefix;
    ScriptItem::Kind kind;
};
constexpr PointerItem pointerItems[] = {{"Click:", ScriptItem::Click},
                                        {"RClick:", ScriptItem::RightClick},
                                        {"Move:", ScriptItem::Move}};
} // namespace

void KeyScript::read_quoted() {
    std::string text;
    for (int c = nextChar();; c = nextChar()) {
        if (c == EOF) throw KeyScriptError("quoted text without its closing \"");
        if (c == '"') break;
        if (c == '\\') {
            c = nextChar();
            if (c == EOF) throw KeyScriptError("quoted text without its closing \"");
        }
        text += char(c);
    }
    for (size_t at = 0, length = 0; at < text.size(); at += length)
        typed.push_back({ScriptItem::Key, word_for_glyphs(text.substr(at), &length), 0, 0});
}

bool KeyScript::next(ScriptItem* item) {
    while (typed.empty()) {
        int c = nextChar();
        while (c != EOF && std::isspace(c)) c = nextChar();
        if (c == EOF) return false;
        if (c == '"') {
            read_quoted();
            continue;
        }
        std::string name;
        for (; c != EOF && !std::isspace(c); c = nextChar()) name += char(c);
        size_t length = 0;
        if (decode_utf8(name, &length), length == name.size()) {
            *item = {ScriptItem::Key, word_for_glyphs(name, &length), 0, 0};
            return true;
        }
        if (int word = bios_word_for_key_name(name); word >= 0) {
            *item = {ScriptItem::Key, uint16_t(word), 0, 0};
            return true;
        }
        for (const PointerItem& pointer : pointerItems) {
            std::string prefix = pointer.prefix;
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            *item = {pointer.kind, 0, 0, 0};
            if (!parse_cell(name.substr(prefix.size()), &item->x, &item->y))
                throw KeyScriptError("bad cell in \"" + name + "\" (columns 0-79, rows 0-24)");
            return true;
        }
        throw KeyScriptError("unknown key name \"" + name + "\"");
    }
    *item = typed.front();
    typed.pop_front();
    return true;
}

} // namespace sonavel
