#include "export/sfz_instrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "export/amp_envelope.h"
#include "export/voice_sound.h"

namespace sonavel {

namespace {

constexpr uint16_t NoVoiceBit = 0x8000;

// One region before it is written: the zone of keys and velocities that plays a voice.
struct Region {
    int voice; // 1-based
    int lowKey, highKey, originalKey;
    int lowVelocity = 1, highVelocity = 127;
    int channel = -1; // 0-based; -1 when the instrument uses one channel only
    std::string comment;
    int volume = -1; // the area's volume, 0-127; -1 for a voice without an area
};

std::string opcode(const char* name, long long value) {
    return std::string(" ") + name + "=" + std::to_string(value);
}

// Generator points when they lie inside the wave, SFZ's end inclusive.
std::string playback_opcodes(const VoiceRecord& voice) {
    const int64_t start = int64_t{voice.generatorStart} - voice.waveStart;
    const int64_t end = int64_t{voice.generatorEnd} - voice.waveStart;
    if (start < 0 || start >= end || end > int64_t{voice.waveEnd} - voice.waveStart) return "";
    return opcode("offset", start) + opcode("end", end - 1);
}

std::string tune_opcodes(const VoiceRecord& voice) {
    const int cents = pitch_cents(voice.pitch);
    std::string text;
    if (cents / 100 != 0) text += opcode("transpose", cents / 100);
    if (cents % 100 != 0) text += opcode("tune", cents % 100);
    return text;
}

// value with up to decimals places, without the zeros at its end.
std::string decimal(double value, int decimals) {
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.') shown.pop_back();
    }
    return shown == "-0" ? "0" : shown;
}

// A level of 0 to 1 in dB, down to SFZ's lowest volume for silence.
std::string decibels(double gain) {
    constexpr double Lowest = -144;
    return decimal(gain > 0 ? std::max(20 * std::log10(gain), Lowest) : Lowest, 1);
}

// What a player hears of the level: the area's volume and the DCA envelope's peak as the volume,
// the envelope's steps as its amplitude envelope. The area volume is taken as a linear amplitude
// (127 full, 0 silent); the sampler's own law for it is not published.
std::string amplitude_opcodes(const VoiceRecord& voice, int areaVolume) {
    const AmpEnvelope envelope = amp_envelope(voice);
    double gain = areaVolume < 0 ? 1 : areaVolume / 127.0;
    if (envelope.present) gain *= envelope.peak / 255.0;
    std::string text = " volume=" + decibels(gain);
    if (!envelope.present) return text;
    return text + " ampeg_attack=" + decimal(envelope.attack, 3) +
           " ampeg_decay=" + decimal(envelope.decay, 3) +
           " ampeg_sustain=" + decimal(envelope.sustain, 1) +
           " ampeg_release=" + decimal(envelope.release, 3);
}

std::string loop_opcodes(const SoundLoop& loop) {
    if (loop.kind == LoopKind::None) return " loop_mode=no_loop";
    return std::string(" loop_mode=") +
           (loop.kind == LoopKind::Sustain ? "loop_sustain" : "loop_continuous") +
           opcode("loop_start", loop.start) + opcode("loop_end", loop.end - 1);
}

std::string region_text(const InstrumentSource& source, const Region& region) {
    const VoiceRecord& voice = voice_at(*source.image, source.layout, region.voice);
    const SoundLoop loop = chosen_loop(voice);
    std::string comment = region.comment;
    if (loop.kind != LoopKind::None && loop.fine != 0)
        comment += (comment.empty() ? "" : "; ") + std::string("loop start ") +
                   std::to_string(loop.fine) + "/256 sample later";
    std::string text = "\n";
    if (!comment.empty()) text += "// " + comment + "\n";
    text += "<region>" + opcode("lokey", region.lowKey) + opcode("hikey", region.highKey) +
            opcode("pitch_keycenter", region.originalKey) + opcode("lovel", region.lowVelocity) +
            opcode("hivel", region.highVelocity);
    if (region.channel >= 0)
        text += opcode("lochan", region.channel + 1) + opcode("hichan", region.channel + 1);
    std::string playback = playback_opcodes(voice) + tune_opcodes(voice) + loop_opcodes(loop);
    if (voice.soundMode == SoundReversed) playback += " direction=reverse";
    text += "\n" + playback.substr(1);
    text += "\n" + amplitude_opcodes(voice, region.volume).substr(1);
    // The sample name runs to the end of its line, blanks and all.
    text += "\nsample=" + source.wavNames[region.voice - 1] + "\n";
    return text;
}

std::string heading(const InstrumentSource& source) {
    // One comment line whatever the dump's file name holds.
    std::string title = source.title;
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    std::string text = "// " + title + "\n";
    if (source.bendRange >= 0) {
        const long cents = std::lround(source.bendRange * 100 / 8.0);
        text += "\n<global>" + opcode("bend_up", cents) + opcode("bend_down", -cents) + "\n";
    }
    return text;
}

std::string outputs_text(uint8_t mask) {
    std::string text;
    for (int output = 0; output < 8; output++)
        if (mask & (1 << output)) text += (text.empty() ? "" : " ") + std::to_string(output + 1);
    return text.empty() ? "none" : text;
}

std::string area_name(int bank, int area) {
    return "Bank " + std::to_string(bank) + " area " + std::to_string(area + 1);
}

} // namespace

int pitch_cents(int pitchCorrection) {
    return static_cast<int>(std::lround(pitchCorrection * 100 / 256.0));
}

std::string bank_instrument(const InstrumentSource& source, int bank,
                            std::vector<std::string>* notes) {
    const BankRecord& record = bank_at(*source.image, source.layout, bank);
    std::vector<Region> regions;
    std::set<int> channels;
    for (int area = 0; area < areas_in_use(record); area++) {
        const int voice = area_voice_number(record, area);
        if ((record.voiceIndex[area] & NoVoiceBit) || voice > source.layout.voiceCount) {
            notes->push_back(area_name(bank, area) + " plays no stored voice; left out.");
            continue;
        }
        if (source.wavNames[voice - 1].empty()) {
            notes->push_back(area_name(bank, area) + " plays voice " + std::to_string(voice) +
                             ", which has no WAV file; left out.");
            continue;
        }
        Region region{voice,
                      record.lowKey[area],
                      record.highKey[area],
                      record.origKey[area],
                      record.minT[area],
                      record.maxT[area],
                      record.midiChannel[area],
                      "Area " + std::to_string(area + 1) + ": volume " +
                          std::to_string(127 - record.volumeInverse[area]) + ", outputs " +
                          outputs_text(record.outputMask[area]),
                      std::clamp(127 - record.volumeInverse[area], 0, 127)};
        channels.insert(region.channel);
        regions.push_back(region);
    }
    std::string text = heading(source);
    for (Region& region : regions) {
        if (channels.size() < 2) region.channel = -1;
        text += region_text(source, region);
    }
    return text;
}

std::string voices_instrument(const InstrumentSource& source) {
    std::string text = heading(source);
    for (int voice = 1; voice <= source.layout.voiceCount; voice++) {
        if (source.wavNames[voice - 1].empty()) continue;
        const VoiceRecord& record = voice_at(*source.image, source.layout, voice);
        text += region_text(source,
                            {voice, record.lowKey, record.highKey, record.origKey, 1, 127, -1, ""});
    }
    return text;
}

} // namespace sonavel
