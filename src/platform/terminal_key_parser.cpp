#include "platform/terminal_key_parser.h"

#include <cctype>
#include <cstdio>

#include "core/cp437.h"
#include "platform/bios_key_words.h"

namespace sonavel {

namespace {
TerminalEvent key(uint16_t word) {
    return {TerminalEvent::Key, word, 0, 0, 0};
}

// CSI n ~
struct TildeKey {
    int number;
    uint16_t word;
};
constexpr TildeKey tildeKeys[] = {
    {1, KeyHome}, {2, KeyIns},  {3, KeyDel},  {4, KeyEnd},  {5, KeyPgUp},
    {6, KeyPgDn}, {7, KeyHome}, {8, KeyEnd},  {11, 0x3B00}, {12, 0x3C00},
    {13, 0x3D00}, {14, 0x3E00}, {15, 0x3F00}, {17, 0x4000}, {18, 0x4100},
    {19, 0x4200}, {20, 0x4300}, {21, 0x4400}, {23, 0x8500}, {24, 0x8600},
};

// CSI or SS3 followed by a final letter
struct LetterKey {
    char letter;
    uint16_t word;
};
constexpr LetterKey letterKeys[] = {
    {'A', KeyUp},   {'B', KeyDown}, {'C', KeyRight},    {'D', KeyLeft},
    {'H', KeyHome}, {'F', KeyEnd},  {'P', 0x3B00},      {'Q', 0x3C00},
    {'R', 0x3D00},  {'S', 0x3E00},  {'Z', KeyShiftTab},
};

// The wheel (buttons 64 up and 65 down) pages as PgUp and PgDn; sideways (66, 67) does nothing.
constexpr uint16_t wheelKeys[] = {KeyPgUp, KeyPgDn, 0, 0};

// Pointer reports (CSI < b ; x ; y M or m): buttons 0 left and 2 right; 32 added while moving, 64
// for the wheel; 4, 8, 16 for Shift, Meta, Ctrl.
void pointer_report(const std::string& parameters, char final, std::vector<TerminalEvent>* events) {
    int code, x, y, consumed = 0;
    if (std::sscanf(parameters.c_str(), "%d;%d;%d%n", &code, &x, &y, &consumed) != 3 ||
        size_t(consumed) != parameters.size() || x < 1 || y < 1)
        return;
    int column = x - 1, row = y - 1;
    if (code & 64) {
        if (final == 'M' && wheelKeys[code & 3]) events->push_back(key(wheelKeys[code & 3]));
        return;
    }
    int button = (code & 3) == 0 ? 0 : (code & 3) == 2 ? 1 : -1;
    events->push_back({TerminalEvent::PointerMove, 0, 0, column, row});
    if (code & 32 || button < 0) return;
    events->push_back({final == 'M' ? TerminalEvent::ButtonPress : TerminalEvent::ButtonRelease, 0,
                       button, column, row});
}
} // namespace

void TerminalKeyParser::plain_byte(uint8_t byte, std::vector<TerminalEvent>* events) {
    switch (byte) {
    case 0x7F:
    case 0x08:
        events->push_back(key(KeyBackspace)); // terminals send DEL for Backspace, some Ctrl-H
        return;
    case 0x00:
        events->push_back(key(0x0300)); // Ctrl-@
        return;
    }
    events->push_back(key(bios_word_for_char(byte)));
}

bool TerminalKeyParser::complete_escape() const {
    if (pending.size() < 2) return false;
    char second = pending[1];
    if (second == '[') {
        if (pending.size() < 3 || pending == "\x1b[[")
            return false; // the Linux console's F1-F5: Esc [ [ A-E
        unsigned char last = pending.back();
        return last >= 0x40 && last <= 0x7E;
    }
    if (second == 'O') return pending.size() >= 3;
    return true;
}

void TerminalKeyParser::finish_escape(std::vector<TerminalEvent>* events) {
    std::string sequence = pending;
    pending.clear();
    char second = sequence[1];
    char final = sequence.back();
    if (second == 'O' || second == '[') {
        std::string parameters = sequence.substr(2, sequence.size() - 3);
        if (second == '[' && parameters == "[") {
            if (final >= 'A' && final <= 'E')
                events->push_back(key(bios_word_for_function_key(final - 'A' + 1)));
            return;
        }
        if (second == '[' && !parameters.empty() && parameters[0] == '<') {
            if (final == 'M' || final == 'm') pointer_report(parameters.substr(1), final, events);
            return;
        }
        if (final == '~') {
            int number = 0;
            std::sscanf(parameters.c_str(), "%d", &number); // a modifier after ';' is ignored
            for (const TildeKey& tilde : tildeKeys)
                if (tilde.number == number) events->push_back(key(tilde.word));
            return;
        }
        for (const LetterKey& letter : letterKeys)
            if (letter.letter == final) events->push_back(key(letter.word));
        return;
    }
    // Esc followed by a character: the terminal's Alt (Meta) key.
    if (std::isalpha(static_cast<unsigned char>(second))) {
        events->push_back(key(bios_word_for_alt_letter(second)));
        return;
    }
    events->push_back(key(KeyEsc));
    plain_byte(static_cast<uint8_t>(second), events);
}

void TerminalKeyParser::feed(uint8_t byte, int64_t nowMs, std::vector<TerminalEvent>* events) {
    if (pending.empty()) {
        if (byte == 0x1B || byte >= 0xC0) {
            pending = char(byte);
            pendingSince = nowMs;
        } else if (byte < 0x80) {
            plain_byte(byte, events);
        }
        return; // a stray continuation byte is dropped
    }
    if (pending[0] == 0x1B) {
        if (byte == 0x1B && pending.size() == 1) { // Esc Esc: the first one was the key
            events->push_back(key(KeyEsc));
            pendingSince = nowMs;
            return;
        }
        pending += char(byte);
        if (complete_escape())
            finish_escape(events);
        else if (pending.size() > 32)
            pending.clear(); // no sequence is that long
        return;
    }
    if ((byte & 0xC0) != 0x80) { // a UTF-8 character cut short
        pending.clear();
        feed(byte, nowMs, events);
        return;
    }
    pending += char(byte);
    if (pending.size() < utf8_sequence_length(uint8_t(pending[0]))) return;
    size_t length = 0;
    int code = unicode_to_cp437(decode_utf8(pending, &length));
    pending.clear();
    if (code > 0) events->push_back(key(bios_word_for_char(uint8_t(code))));
}

void TerminalKeyParser::expire(int64_t nowMs, std::vector<TerminalEvent>* events) {
    if (pending.empty() || nowMs < pendingSince + EscDelayMs) return;
    std::string rest = pending;
    pending.clear();
    if (rest[0] != 0x1B) return;
    events->push_back(key(KeyEsc));
    for (size_t i = 1; i < rest.size(); i++) plain_byte(static_cast<uint8_t>(rest[i]), events);
}

} // namespace sonavel
