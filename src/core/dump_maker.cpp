#include "core/dump_maker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <type_traits>

#include "core/dump_header.h"
#include "core/parameter_image.h"

namespace sonavel {

namespace {

struct Field {
    const char* name;
    int offset, width, count;
    bool text;
};

// A record member of type Member at offset: its element size and count, and whether it is text.
template <typename Member>
constexpr Field record_field(const char* name, size_t offset) {
    using Element = std::remove_all_extents_t<Member>;
    return {name, static_cast<int>(offset), static_cast<int>(sizeof(Element)),
            // NOLINTNEXTLINE(bugprone-sizeof-expression): the element count of an array member
            static_cast<int>(sizeof(Member) / sizeof(Element)), std::is_same_v<Element, char>};
}

#define RECORD_FIELD(Record, member)                                                               \
    record_field<decltype(Record::member)>(#member, offsetof(Record, member))

const Field bankFields[] = {
    RECORD_FIELD(BankRecord, areaCount),     RECORD_FIELD(BankRecord, highKey),
    RECORD_FIELD(BankRecord, lowKey),        RECORD_FIELD(BankRecord, maxT),
    RECORD_FIELD(BankRecord, minT),          RECORD_FIELD(BankRecord, origKey),
    RECORD_FIELD(BankRecord, midiChannel),   RECORD_FIELD(BankRecord, outputMask),
    RECORD_FIELD(BankRecord, volumeInverse), RECORD_FIELD(BankRecord, voiceIndex),
    RECORD_FIELD(BankRecord, bankName),
};

const Field voiceFields[] = {
    RECORD_FIELD(VoiceRecord, waveStart),
    RECORD_FIELD(VoiceRecord, waveEnd),
    RECORD_FIELD(VoiceRecord, generatorStart),
    RECORD_FIELD(VoiceRecord, generatorEnd),
    RECORD_FIELD(VoiceRecord, soundMode),
    RECORD_FIELD(VoiceRecord, sustainLoop),
    RECORD_FIELD(VoiceRecord, lastLoop),
    RECORD_FIELD(VoiceRecord, loopStart),
    RECORD_FIELD(VoiceRecord, loopEnd),
    RECORD_FIELD(VoiceRecord, loopCross),
    RECORD_FIELD(VoiceRecord, loopTime),
    RECORD_FIELD(VoiceRecord, pitch),
    RECORD_FIELD(VoiceRecord, cutoff),
    RECORD_FIELD(VoiceRecord, resonance),
    RECORD_FIELD(VoiceRecord, dcaSustain),
    RECORD_FIELD(VoiceRecord, dcaEnd),
    RECORD_FIELD(VoiceRecord, dcaRate),
    RECORD_FIELD(VoiceRecord, dcaLevel),
    RECORD_FIELD(VoiceRecord, dcfSustain),
    RECORD_FIELD(VoiceRecord, dcfEnd),
    RECORD_FIELD(VoiceRecord, dcfRate),
    RECORD_FIELD(VoiceRecord, dcfLevel),
    RECORD_FIELD(VoiceRecord, lfoDelay),
    RECORD_FIELD(VoiceRecord, lfoWave),
    RECORD_FIELD(VoiceRecord, resonanceKeyFollow),
    RECORD_FIELD(VoiceRecord, lfoRate),
    RECORD_FIELD(VoiceRecord, lfoOscDepth),
    RECORD_FIELD(VoiceRecord, lfoDcaDepth),
    RECORD_FIELD(VoiceRecord, lfoDcfDepth),
    RECORD_FIELD(VoiceRecord, attack),
    RECORD_FIELD(VoiceRecord, dcaLevelKeyFollow),
    RECORD_FIELD(VoiceRecord, dcaRateKeyFollow),
    RECORD_FIELD(VoiceRecord, dcfLevelKeyFollow),
    RECORD_FIELD(VoiceRecord, dcfRateKeyFollow),
    RECORD_FIELD(VoiceRecord, dcaLevelVelocityFollow),
    RECORD_FIELD(VoiceRecord, dcaRateVelocityFollow),
    RECORD_FIELD(VoiceRecord, dcfLevelVelocityFollow),
    RECORD_FIELD(VoiceRecord, dcfRateVelocityFollow),
    RECORD_FIELD(VoiceRecord, highKey),
    RECORD_FIELD(VoiceRecord, lowKey),
    RECORD_FIELD(VoiceRecord, origKey),
    RECORD_FIELD(VoiceRecord, rateCode),
    RECORD_FIELD(VoiceRecord, voiceName),
};

const Field effectFields[] = {
    {"bendRange", 0, 1, 1, false},
    {"masterVolume", 1, 1, 1, false},
    {"sustainSwitch", 2, 1, 1, false},
    {"modWheel", ModWheelGroup, 1, 7, false},
    {"footVolume", FootVolumeGroup, 1, 7, false},
    {"aftertouch", AftertouchGroup, 1, 7, false},
};

const Field headerFields[] = {
    RECORD_FIELD(DumpFileHeader, kind),         RECORD_FIELD(DumpFileHeader, bankCount),
    RECORD_FIELD(DumpFileHeader, voiceCount),   RECORD_FIELD(DumpFileHeader, version),
    RECORD_FIELD(DumpFileHeader, magic1),       RECORD_FIELD(DumpFileHeader, magic2),
    RECORD_FIELD(DumpFileHeader, lengthBlocks), RECORD_FIELD(DumpFileHeader, openCount),
};

#undef RECORD_FIELD

// One statement of the description, kept until the layout is known.
struct Statement {
    int line;
    std::string verb;
    std::vector<std::string> words;
};

struct Fault {
    int line;
    std::string what;
};

bool split_words(const std::string& text, std::vector<std::string>* words) {
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (quoted) {
            word += c;
            if (c == '"') quoted = false;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
            if (c == '"') quoted = true;
        }
    }
    if (inWord) words->push_back(word);
    return !quoted;
}

bool parse_number(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = strtol(text.c_str(), &end, 0);
    return *end == '\0';
}

void store(uint8_t* at, long value, int width) {
    for (int i = 0; i < width; i++)
        at[i] = static_cast<uint8_t>(static_cast<unsigned long>(value) >> (8 * i));
}

// Applies one "field=value" word, named among fields up to fieldsEnd, to the record at base.
void assign(const std::string& word, const Field* fields, const Field* fieldsEnd, uint8_t* base,
            int line) {
    size_t equals = word.find('=');
    if (equals == std::string::npos)
        throw Fault{line, "expected field=value, not \"" + word + "\""};
    std::string name = word.substr(0, equals), value = word.substr(equals + 1);
    long first = 0;
    size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        if (name.back() != ']' ||
            !parse_number(name.substr(bracket + 1, name.size() - bracket - 2), &first))
            throw Fault{line, "bad index in \"" + name + "\""};
        name.erase(bracket);
    }
    const Field* field = nullptr;
    for (const Field* f = fields; f != fieldsEnd; f++)
        if (name == f->name) field = f;
    if (!field) throw Fault{line, "unknown field \"" + name + "\""};
    uint8_t* at = base + field->offset;
    if (field->text && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string text = value.substr(1, value.size() - 2);
        if (first != 0 || static_cast<int>(text.size()) > field->count)
            throw Fault{line, "text too long for \"" + name + "\""};
        memset(at, ' ', field->count);
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result): text fields are blank-padded
        memcpy(at, text.data(), text.size());
        return;
    }
    long index = first;
    std::stringstream items(value);
    std::string item;
    while (std::getline(items, item, ',')) {
        long number;
        if (!parse_number(item, &number)) throw Fault{line, "bad number \"" + item + "\""};
        if (index < 0 || index >= field->count)
            throw Fault{line, "too many values for \"" + name + "\""};
        store(at + index * field->width, number, field->width);
        index++;
    }
}

template <size_t N>
void assign_all(const Statement& s, size_t from, const Field (&fields)[N], uint8_t* base) {
    for (size_t i = from; i < s.words.size(); i++)
        assign(s.words[i], fields, fields + N, base, s.line);
}

long number_word(const Statement& s, size_t index) {
    long value;
    if (index >= s.words.size() || !parse_number(s.words[index], &value))
        throw Fault{s.line, "\"" + s.verb + "\" needs a number"};
    return value;
}

int kind_value(const Statement& s) {
    static const struct {
        const char* name;
        DumpKind kind;
    } names[] = {
        {"full", FullDump}, {"voice", VoiceDump}, {"bank", BankDump}, {"effect", EffectDump}};
    if (s.words.empty()) throw Fault{s.line, "\"kind\" needs a kind"};
    for (const auto& entry : names)
        if (s.words[0] == entry.name) return entry.kind;
    long value = number_word(s, 0);
    if (value < 0 || value > 255) throw Fault{s.line, "kind out of range"};
    return static_cast<int>(value);
}

// A 16-bit triangle of a period that changes from block to block: sample data that looks like
// sound.
void fill_pcm(uint8_t* block, int blockNumber) {
    int period = 64 + (blockNumber * 24) % 448;
    for (int i = 0; i < ImageBlockSize / 2; i++) {
        int phase = i % period;
        int rise = phase < period / 2 ? phase : period - phase;
        store(block + 2 * i, (rise * 2 * 24000) / period - 12000, 2);
    }
}

// A "wave FIRST COUNT sine|saw PERIOD [AMPLITUDE]" statement: COUNT samples of the pool from
// sample FIRST on, each period starting at phase 0. The saw rises from -AMPLITUDE in equal integer
// steps, so that its samples can be written down exactly.
struct Wave {
    long first, count, period, amplitude;
    bool sine;
};

constexpr int SamplesPerBlock = ImageBlockSize / 2;

Wave wave_value(const Statement& s) {
    if (s.words.size() < 4 || (s.words[2] != "sine" && s.words[2] != "saw"))
        throw Fault{s.line, "\"wave\" needs FIRST COUNT sine|saw PERIOD [AMPLITUDE]"};
    Wave wave{number_word(s, 0), number_word(s, 1), number_word(s, 3),
              s.words.size() > 4 ? number_word(s, 4) : 16000, s.words[2] == "sine"};
    if (wave.first < 0 || wave.count < 0 || wave.first + wave.count > 0xFFFFL * SamplesPerBlock ||
        wave.period < 1 || wave.amplitude < 0 || wave.amplitude > 32767)
        throw Fault{s.line, "wave out of range"};
    return wave;
}

long wave_sample(const Wave& wave, long i) {
    long phase = i % wave.period;
    if (wave.sine)
        return std::lround(wave.amplitude * std::sin(2 * std::numbers::pi * phase / wave.period));
    return -wave.amplitude + 2 * wave.amplitude * phase / wave.period;
}

std::vector<uint8_t> build(const std::vector<Statement>& statements) {
    int kind = FullDump;
    long banks = -1, voices = -1, pcm = 0, truncate = -1;
    int highestBank = 0, highestVoice = 0;
    for (const Statement& s : statements) {
        if (s.verb == "kind") kind = kind_value(s);
        if (s.verb == "banks") banks = number_word(s, 0);
        if (s.verb == "voices") voices = number_word(s, 0);
        if (s.verb == "pcm") pcm = number_word(s, 0);
        if (s.verb == "truncate") truncate = number_word(s, 0);
        if (s.verb == "bank") highestBank = std::max<int>(highestBank, number_word(s, 0));
        if (s.verb == "voice") highestVoice = std::max<int>(highestVoice, number_word(s, 0));
        if (s.verb == "wave") {
            Wave wave = wave_value(s);
            pcm = std::max(pcm, (wave.first + wave.count + SamplesPerBlock - 1) / SamplesPerBlock);
        }
    }
    if (banks < 0) banks = kind == BankDump ? 1 : highestBank;
    if (voices < 0) voices = kind == VoiceDump ? 1 : highestVoice;
    if (banks > 255 || voices > 255 || pcm < 0 || pcm > 0xFFFF)
        throw Fault{0, "counts out of range"};
    int layoutBanks = kind == FullDump ? static_cast<int>(banks) : kind == BankDump ? 1 : 0;

    DumpFileHeader header{};
    header.magic1 = DumpMagic1;
    header.magic2 = DumpMagic2;
    header.version = DumpVersion;
    header.kind = static_cast<uint8_t>(kind);
    header.bankCount = static_cast<uint8_t>(banks);
    header.voiceCount = static_cast<uint8_t>(voices);
    int blocks = std::clamp(parameter_blocks(header), 1, ImageBlockCount);
    header.lengthBlocks = static_cast<uint16_t>(blocks + pcm);

    std::vector<uint8_t> image(ImageSize, 0);
    uint8_t* headerBytes = reinterpret_cast<uint8_t*>(&header);
    for (const Statement& s : statements) {
        if (s.verb == "bank") {
            long b = number_word(s, 0);
            if (b < 1 || b > layoutBanks) throw Fault{s.line, "no such bank in this dump"};
            assign_all(s, 1, bankFields, image.data() + (b - 1) * ImageBlockSize);
        } else if (s.verb == "voice") {
            long v = number_word(s, 0);
            long offset = layoutBanks * ImageBlockSize + (v - 1) * VoiceRecordSize;
            if (v < 1 || v > voices || offset + VoiceRecordSize > blocks * ImageBlockSize)
                throw Fault{s.line, "no such voice in this dump"};
            assign_all(s, 1, voiceFields, image.data() + offset);
        } else if (s.verb == "effect") {
            assign_all(s, 0, effectFields, image.data() + EffectOffset);
        } else if (s.verb == "header") {
            assign_all(s, 0, headerFields, headerBytes);
        }
    }
    memcpy(image.data() + HeaderOffset, headerBytes, sizeof header);
    // Raw bytes go last, so that they can also damage the header.
    for (const Statement& s : statements) {
        if (s.verb != "bytes") continue;
        long offset = number_word(s, 0);
        if (s.words.size() != 2) throw Fault{s.line, "\"bytes\" needs an offset and a value list"};
        Field raw{"bytes", 0, 1, ImageSize, false};
        assign("bytes[" + std::to_string(offset) + "]=" + s.words[1], &raw, &raw + 1, image.data(),
               s.line);
    }

    // The file is made at its full size at once: growing it afterwards by a count the compiler
    // cannot bound makes GCC's -O3 warn of an unbounded memset.
    std::vector<uint8_t> file(static_cast<size_t>(blocks + pcm) * ImageBlockSize);
    std::copy(image.begin(), image.begin() + blocks * ImageBlockSize, file.begin());
    for (long p = 0; p < pcm; p++)
        fill_pcm(file.data() + (blocks + p) * ImageBlockSize, static_cast<int>(p));
    uint8_t* pool = file.data() + blocks * ImageBlockSize;
    for (const Statement& s : statements) {
        if (s.verb != "wave") continue;
        Wave wave = wave_value(s);
        for (long i = 0; i < wave.count; i++)
            store(pool + 2 * (wave.first + i), wave_sample(wave, i), 2);
    }
    if (truncate >= 0 && truncate < static_cast<long>(file.size())) file.resize(truncate);
    return file;
}

} // namespace

std::string make_dump(const std::string& description, std::vector<uint8_t>* file) {
    static const char* const verbs[] = {"kind",  "banks",  "voices", "pcm",    "truncate", "bank",
                                        "voice", "effect", "bytes",  "header", "wave"};
    std::vector<Statement> statements;
    std::istringstream lines(description);
    std::string text;
    try {
        for (int line = 1; std::getline(lines, text); line++) {
            Statement s{line, "", {}};
            if (!split_words(text, &s.words)) throw Fault{line, "unterminated text"};
            if (s.words.empty()) continue;
            s.verb = s.words.front();
            s.words.erase(s.words.begin());
            bool known = false;
            for (const char* verb : verbs) known = known || s.verb == verb;
            if (!known) throw Fault{line, "unknown statement \"" + s.verb + "\""};
            statements.push_back(s);
        }
        *file = build(statements);
    } catch (const Fault& fault) {
        return "line " + std::to_string(fault.line) + ": " + fault.what;
    }
    return "";
}

std::string write_dump(const std::string& description, const std::string& path) {
    std::vector<uint8_t> file;
    std::string error = make_dump(description, &file);
    if (!error.empty()) return error;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    return out ? "" : "cannot write " + path;
}

} // namespace sonavel
