/*
 * Turns a build plan into the parameter image and the wave bytes of a dump. The frames of the
 * samples are summed first, which gives each one its base address; the bank, voice and effect
 * records are then written into the image, followed by the wave bytes, and the header comes last
 * because its length field depends on both parts. Areas keep pointing at voices by index, while a
 * voice's sample index is turned into addresses here.
 */
#include "sounds/dump_assembly.h"

#include <algorithm>
#include <cstring>

#include "sounds/dca_envelope.h"
#include "sounds/fresh_voice.h"

namespace sonavel {

namespace {

// Shares its word with an address in the bits below it, so a loop end has to stay under 2^31.
constexpr uint32_t LoopSkipBit = 0x80000000;

// The blanks go in first, so a short name is padded to the field's width; a longer one is cut, and
// no terminating zero is written.
void put_name(char* field, const std::string& name) {
    std::fill_n(field, NameLength, ' ');
    std::copy_n(name.data(), std::min<size_t>(name.size(), NameLength), field);
}

// The voice record of voice, its sample at base in wave memory.
VoiceRecord voice_record_of(const BuildPlan& plan, const VoicePlan& voice, int32_t base) {
    const VoiceSound& sound = voice.sound;
    const SampleFile& sample = plan.samples[sound.sample];
    VoiceRecord record = fresh_voice();
    record.waveStart = base;
    record.waveEnd = base + int32_t(sample.frames);
    record.generatorStart = base + int32_t(sound.generatorStart);
    record.generatorEnd = base + int32_t(sound.generatorEnd);
    record.soundMode = sound.reverse ? SoundReversed : SoundForward;
    // Every loop starts out empty at the wave's end, because the zero addresses of the fresh voice
    // would point outside a sample with a higher base. Loop 0 is then overwritten below.
    for (int loop = 0; loop < MaxLoops; loop++) {
        record.loopStart[loop] = uint32_t(record.waveEnd);
        record.loopEnd[loop] = uint32_t(record.waveEnd);
    }
    record.lastLoop = 0;
    record.sustainLoop = sound.loop == BuiltLoop::Sustain ? 0 : MaxLoops;
    if (sound.loop == BuiltLoop::None) {
        // A one-shot: its one loop spans the wave and is skipped.
        record.loopStart[0] = uint32_t(record.waveStart);
        record.loopEnd[0] = uint32_t(record.waveEnd) | LoopSkipBit;
        record.loopTime[0] = LoopTimeEnd;
    } else {
        // The fine offset takes the top 8 bits and the address the lower 24: an address of 1000
        // with fine 64 gives 0x400003E8. The address must therefore stay below 2^24.
        record.loopStart[0] = uint32_t(base + sound.loopStart) | uint32_t(sound.loopFine) << 24;
        record.loopEnd[0] = uint32_t(base + sound.loopEnd);
        record.loopTime[0] = sound.loop == BuiltLoop::Sustain ? LoopTimeSustain : LoopTimeEnd;
    }
    // Clamped before it is narrowed: 40000 becomes 32767 instead of wrapping to a negative pitch.
    record.pitch = int16_t(std::clamp(sound.pitch, int(INT16_MIN), int(INT16_MAX)));
    // Without an envelope in the plan, the one from fresh_voice stays.
    if (sound.envelope) set_dca_envelope(record, *sound.envelope, sound.peak);
    record.lowKey = uint8_t(voice.lowKey);
    record.highKey = uint8_t(voice.highKey);
    record.origKey = uint8_t(voice.originalKey);
    record.rateCode = uint8_t(rate_code(sample.rate));
    put_name(record.voiceName, voice.name);
    return record;
}

void fill_bank(BankRecord& record, const BankPlan& bank) {
    record.areaCount = uint16_t(bank.areas.size());
    for (size_t a = 0; a < bank.areas.size(); a++) {
        const AreaPlan& area = bank.areas[a];
        record.lowKey[a] = uint8_t(area.lowKey);
        record.highKey[a] = uint8_t(area.highKey);
        record.origKey[a] = uint8_t(area.originalKey);
        record.minT[a] = uint8_t(area.lowVelocity);
        record.maxT[a] = uint8_t(area.highVelocity);
        record.midiChannel[a] = uint8_t(area.channel);
        record.outputMask[a] = area.outputMask;
        // Stored as the distance from full volume: 127 becomes 0, and 100 becomes 27.
        record.volumeInverse[a] = uint8_t(127 - area.volume);
        record.voiceIndex[a] = uint16_t(area.voice);
    }
    put_name(record.bankName, bank.name);
}

} // namespace

// Any rate other than 36000 and 18000 gets code 2, so the rate has to be settled before it comes
// here.
int rate_code(int rate) {
    return rate == 36000 ? 0 : rate == 18000 ? 1 : 2;
}

// The plan must hold a voice for a voice dump and a bank for a bank dump, since the first one is
// read by index.
AssembledDump assemble_dump(const BuildPlan& plan, DumpKind kind) {
    AssembledDump dump;
    clear_parameter_image(*dump.image);
    std::vector<int32_t> bases;
    int64_t total = 0;
    for (const SampleFile& sample : plan.samples) {
        bases.push_back(int32_t(total));
        total += sample.frames;
    }
    const int voices = kind == VoiceDump ? 1 : int(plan.voices.size());
    const int banks = kind == FullDump ? int(plan.banks.size()) : kind == BankDump ? 1 : 0;
    const DumpLayout layout{banks, voices, kind == FullDump};
    // Records in the image are numbered from 1, the plan's lists from 0.
    for (int b = 0; b < banks; b++)
        fill_bank(*bank_record(*dump.image, layout, b + 1), plan.banks[b]);
    for (int v = 0; v < voices; v++) {
        const VoicePlan& voice = plan.voices[v];
        // A voice dump holds its voice's sample alone, from address 0.
        *voice_record(*dump.image, layout, v + 1) =
            voice_record_of(plan, voice, kind == VoiceDump ? 0 : bases[voice.sound.sample]);
    }
    if (kind == FullDump) {
        EffectRecord effect = fresh_effect();
        // Only the first effect byte, the bend range, can come from the plan.
        if (plan.bendRange) effect.bytes[0] = int8_t(*plan.bendRange);
        *effect_record(*dump.image) = effect;
    }
    const int first = kind == VoiceDump ? plan.voices[0].sound.sample : 0;
    const int last = kind == VoiceDump ? first + 1 : int(plan.samples.size());
    for (int s = first; s < last; s++)
        for (int16_t sample : plan.samples[s].samples) {
            // Split by value, so the low byte comes first on any host: -2 is 0xFFFE and gives FE,
            // then FF.
            dump.wave.push_back(uint8_t(uint16_t(sample) & 0xFF));
            dump.wave.push_back(uint8_t(uint16_t(sample) >> 8));
        }
    DumpFileHeader header{};
    header.magic1 = DumpMagic1;
    header.magic2 = DumpMagic2;
    header.version = DumpVersion;
    header.kind = kind;
    header.bankCount = uint8_t(banks);
    header.voiceCount = uint8_t(voices);
    // Needs the counts and kind set above, as the block count is worked out from the header.
    dump.parameterBlocks = parameter_blocks(header);
    // The wave's size is rounded up, so a partly filled last block counts as a whole one.
    header.lengthBlocks =
        uint16_t(dump.parameterBlocks + (dump.wave.size() + ImageBlockSize - 1) / ImageBlockSize);
    memcpy(dump.image->bytes + HeaderOffset, &header, sizeof header);
    return dump;
}

} // namespace sonavel
