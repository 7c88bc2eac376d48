// Reading a document back: every fault is refused with its JSON path and what was expected.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "textform/made_dump.h"
#include "textform/text_form_document.h"
#include "textform/text_form_reader.h"

namespace sonavel {

namespace {

using Fixture = MadeDump;

// A full dump of one bank and one voice: the document of every case starts from it.
const char* const FullDescription =
    "kind full\nbanks 1\nvoices 1\nbank 1 areaCount=3 highKey=47,59,72 bankName=\"SPLIT\"\n"
    "voice 1 voiceName=\"PIANO\" attack=100\n";

TEST(TextFormReader, BadDocumentsAreRefusedWithTheirPath) {
    const Fixture full(FullDescription);
    const TextDocument good = dump_document(full.image, full.layout);
    const struct {
        const char* name;
        std::function<void(TextDocument&)> damage; // null: the text below is the document
        const char* text;
        const char* message;
    } cases[] = {
        {"not well formed", nullptr, "{\"format\": ",
         ".: not well-formed JSON: parse error at line 1, column 12: syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
        {"not an object", nullptr, "[1]", ".: expected an object, found an array"},
        {"another format", [](TextDocument& d) { d["format"] = "other"; }, nullptr,
         ".format: expected \"sonavel-parameters\", found \"other\""},
        {"another version", [](TextDocument& d) { d["version"] = 2; }, nullptr,
         ".version: expected 1, found 2"},
        {"another layout", [](TextDocument& d) { d["header"]["voiceCount"] = 2; }, nullptr,
         ".header.voiceCount: expected 1 as in the dump, found 2; a document applies to a dump "
         "of its own layout only"},
        {"a bank too many", [](TextDocument& d) { d["banks"].push_back(d["banks"][0]); }, nullptr,
         ".banks: expected an array of 1 elements, as the dump's layout has, found an array"},
        {"an unknown field", [](TextDocument& d) { d["voices"][0]["lfo"]["shape"] = 1; }, nullptr,
         ".voices[0].lfo.shape: unknown field"},
        {"a missing field", [](TextDocument& d) { d["banks"][0]["areas"][5].erase("minT"); },
         nullptr, ".banks[0].areas[5].minT: missing field"},
        {"a missing note", [](TextDocument& d) { d["voices"][0]["lowKey"].erase("note"); }, nullptr,
         ".voices[0].lowKey.note: missing field"},
        {"a number as text", [](TextDocument& d) { d["banks"][0]["areas"][0]["maxT"] = "127"; },
         nullptr, ".banks[0].areas[0].maxT: expected an integer from 0 to 255, found \"127\""},
        {"a fraction", [](TextDocument& d) { d["effect"]["bendRange"] = 1.5; }, nullptr,
         ".effect.bendRange: expected an integer from -128 to 127, found 1.5"},
        {"a byte too large", [](TextDocument& d) { d["banks"][0]["areas"][63]["maxT"] = 256; },
         nullptr, ".banks[0].areas[63].maxT: expected an integer from 0 to 255, found 256"},
        {"a signed byte too small", [](TextDocument& d) { d["voices"][0]["attack"] = -129; },
         nullptr, ".voices[0].attack: expected an integer from -128 to 127, found -129"},
        {"a word too large",
         [](TextDocument& d) { d["banks"][0]["areas"][1]["voiceIndex"] = 65536; }, nullptr,
         ".banks[0].areas[1].voiceIndex: expected an integer from 0 to 65535, found 65536"},
        {"a fine offset too large",
         [](TextDocument& d) { d["voices"][0]["loops"][7]["fine"] = 256; }, nullptr,
         ".voices[0].loops[7].fine: expected an integer from 0 to 255, found 256"},
        {"a huge number",
         [](TextDocument& d) { d["voices"][0]["waveEnd"] = 18446744073709551615u; }, nullptr,
         ".voices[0].waveEnd: expected an integer from -2147483648 to 2147483647, found "
         "18446744073709551615"},
        {"an envelope rate out of range",
         [](TextDocument& d) { d["voices"][0]["dcfEnvelope"]["rates"][3] = 200; }, nullptr,
         ".voices[0].dcfEnvelope.rates[3]: expected an integer from -128 to 127, found 200"},
        {"a flag as a number", [](TextDocument& d) { d["voices"][0]["loops"][0]["skip"] = 1; },
         nullptr, ".voices[0].loops[0].skip: expected true or false, found 1"},
        {"a key beyond a byte",
         [](TextDocument& d) { d["banks"][0]["areas"][2]["highKey"]["number"] = 300; }, nullptr,
         ".banks[0].areas[2].highKey.number: expected an integer from 0 to 255, found 300"},
        {"a note that is not the key's",
         [](TextDocument& d) { d["banks"][0]["areas"][2]["highKey"]["number"] = 74; }, nullptr,
         ".banks[0].areas[2].highKey.note: expected \"D05\", the note of key 74, found \"C05\""},
        {"a name too long", [](TextDocument& d) { d["banks"][0]["name"] = "THIRTEEN CHAR"; },
         nullptr,
         ".banks[0].name: expected a name of at most 12 characters from U+0000 to U+00FF, found "
         "\"THIRTEEN CHAR\""},
        {"a name beyond U+00FF", [](TextDocument& d) { d["voices"][0]["name"] = "PIANO \u0100"; },
         nullptr,
         ".voices[0].name: expected a name of at most 12 characters from U+0000 to U+00FF, found "
         "\"PIANO \\u0100\""},
        {"a name that is no text", [](TextDocument& d) { d["voices"][0]["name"] = nullptr; },
         nullptr,
         ".voices[0].name: expected a name of at most 12 characters from U+0000 to U+00FF, found "
         "null"},
        {"other bytes moved", [](TextDocument& d) { d["otherBytes"][0]["offset"] = 655; }, nullptr,
         ".otherBytes[0].offset: expected 654, found 655"},
        {"other bytes cut short", [](TextDocument& d) { d["otherBytes"][1]["hex"] = "00"; },
         nullptr, ".otherBytes[1].hex: expected 32 hex digits, found \"00\""},
        {"other bytes not hex",
         [](TextDocument& d) {
             std::string hex = d["otherBytes"][1]["hex"];
             hex[5] = 'g';
             d["otherBytes"][1]["hex"] = hex;
         },
         nullptr,
         ".otherBytes[1].hex: expected 32 hex digits, found \"00000g00000000000000000000000000\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument document = good;
        if (c.damage) c.damage(document);
        ParameterImage image;
        EXPECT_EQ(read_document(c.damage ? document.dump() : c.text, full.layout, image),
                  c.message);
    }
}

// Texts the JSON library would take or fail on: each is refused where it goes wrong, before the
// document is checked.
TEST(TextFormReader, HostileTextsAreRefusedWithTheirPath) {
    const Fixture full(FullDescription);
    const std::string good = dump_document(full.image, full.layout).dump();
    // The good text with its first "from" replaced by "to".
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a number beyond a double", edited("\"attack\":100", "\"attack\":1e400"),
         ".voices[0].attack: the number 1e400 is too large to read"},
        {"a negative one, at the top", edited("\"version\":1", "\"version\":-1e999"),
         ".version: the number -1e999 is too large to read"},
        {"one written out in 400 digits",
         edited("\"attack\":100", "\"attack\":1" + std::string(400, '0')),
         ".voices[0].attack: the number 1000000000000000000000000000000000000... is too large to "
         "read"},
        {"100,000 arrays deep", deep,
         ".[0][0][0][0][0][0]: nested deeper than the 6 levels a document has"},
        {"100,000 arrays deep, never closed", std::string(100000, '['),
         ".[0][0][0][0][0][0]: nested deeper than the 6 levels a document has"},
        {"nested too deep inside a record", edited("\"attack\":100", "\"attack\":" + deep),
         ".voices[0].attack[0][0][0]: nested deeper than the 6 levels a document has"},
        {"a bad value behind a good one", edited("\"attack\":100", "\"attack\":100,\"attack\":999"),
         ".voices[0].attack: the key \"attack\" is given twice in its object"},
        {"a key twice at the top", edited("\"version\":1", "\"version\":1,\"version\":1"),
         ".version: the key \"version\" is given twice in its object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterImage image;
        EXPECT_EQ(read_document(c.text, full.layout, image), c.message);
    }
}

TEST(TextFormReader, ABankDumpHasNoEffectData) {
    const Fixture bank("kind bank\nvoices 1\n");
    TextDocument document = dump_document(bank.image, bank.layout);
    EXPECT_TRUE(document["effect"].is_null());
    document["effect"] = TextDocument::object();
    ParameterImage image;
    EXPECT_EQ(read_document(document.dump(), bank.layout, image),
              ".effect: expected null, as the dump has none, found an object");
}

TEST(TextFormReader, NamesWriteTheirOddBytesAsEscapesAndReadThemBack) {
    Fixture full(FullDescription);
    const uint8_t odd[NameLength] = {0, 0x81, 0xFF, '\n', '"', '\\', 0x7F, '\t', 1, 0xC3, ' ', 'Z'};
    memcpy(full.image.bytes + offsetof(BankRecord, bankName), odd, NameLength);
    const std::string text = document_text(dump_document(full.image, full.layout));
    EXPECT_NE(text.find(R"("name": "\u0000\u0081\u00ff\n\"\\\u007f\t\u0001\u00c3 Z")"),
              std::string::npos);
    ParameterImage image;
    ASSERT_EQ(read_document(text, full.layout, image), "");
    EXPECT_EQ(memcmp(image.bytes + offsetof(BankRecord, bankName), odd, NameLength), 0);

    // Typed in short and without escapes, a name is padded with blanks.
    TextDocument document = dump_document(full.image, full.layout);
    document["voices"][0]["name"] = "É-PIANO";
    ASSERT_EQ(read_document(document.dump(), full.layout, image), "");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.bytes + 1024 + 178), NameLength),
              "\xC9-PIANO     ");
}

} // namespace

} // namespace sonavel
