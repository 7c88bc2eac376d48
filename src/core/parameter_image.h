// The sampler's parameter data as one flat image, byte for byte as the sampler sends it, and the
// records inside it. Where the voices start depends on how many banks come first: the layout says.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonavel {

constexpr int ImageBlockSize = 1024;
constexpr int ImageBlockCount = 25;
constexpr int ImageSize = ImageBlockSize * ImageBlockCount; // 25,600
constexpr int MaxAreas = 64;
constexpr int VoiceRecordSize = 256;
constexpr int EffectOffset = 960;
constexpr int HeaderOffset = 1000;
constexpr int NameLength = 12;

// One bank: up to 64 areas, every per-area array indexed by the 0-based area number.
struct BankRecord {
    uint16_t areaCount;        // areas in use; may exceed 64 in damaged data (see areas_in_use)
    uint8_t highKey[MaxAreas]; // 0-127
    uint8_t lowKey[MaxAreas];
    uint8_t maxT[MaxAreas]; // 1-127
    uint8_t minT[MaxAreas];
    uint8_t origKey[MaxAreas];
    uint8_t midiChannel[MaxAreas];   // 0-based
    uint8_t outputMask[MaxAreas];    // bit 0 = output 1 ... bit 7 = output 8
    uint8_t volumeInverse[MaxAreas]; // 127 minus the volume
    uint16_t voiceIndex[MaxAreas];   // 0-based; the low byte selects the voice record
    char bankName[NameLength];       // blank-padded, not necessarily terminated
    uint8_t rest[370];
};

// Bytes of a bank record that move when two banks are exchanged.
constexpr int BankExchangeBytes = 656;

// Sound modes of a voice.
enum SoundMode : uint16_t {
    SoundNone = 0,
    SoundSynthesized = 19,
    SoundForward = 471,
    SoundReversed = 4125,
    SoundCue = 8212,
};

constexpr int MaxLoops = 8;
constexpr int16_t LoopTimeEnd = 1024;
constexpr int16_t LoopTimeSustain = 1023;

// One voice. Sample addresses are 32-bit sample numbers in the sampler's wave memory.
struct VoiceRecord {
    int32_t waveStart;
    int32_t waveEnd;
    int32_t generatorStart;
    int32_t generatorEnd;
    uint16_t soundMode;
    uint8_t sustainLoop;          // the loop held while a key is down; 8 = none
    int8_t lastLoop;              // the loop end loop (8 = none); loops 0..lastLoop are listed
    uint32_t loopStart[MaxLoops]; // bits 0-23 address, bits 24-31 fine value
    uint32_t loopEnd[MaxLoops];   // bits 0-30 address, bit 31 set = skip
    int16_t loopCross[MaxLoops];
    int16_t loopTime[MaxLoops]; // LoopTimeEnd, LoopTimeSustain or 16 ms units
    int16_t pitch;
    int8_t cutoff;
    int8_t resonance;
    int8_t dcaSustain;
    int8_t dcaEnd;
    int8_t dcaRate[8];
    uint8_t dcaLevel[8];
    int8_t dcfSustain;
    int8_t dcfEnd;
    int8_t dcfRate[8];
    uint8_t dcfLevel[8];
    uint16_t lfoDelay; // 2 ms units
    uint8_t lfoWave;   // bits 0-6 waveform, bit 7 sync
    uint8_t resonanceKeyFollow;
    int8_t lfoRate;
    int8_t lfoOscDepth;
    int8_t lfoDcaDepth;
    int8_t lfoDcfDepth;
    int8_t attack; // 1-127
    uint8_t unused165;
    int8_t dcaLevelKeyFollow;
    int8_t dcaRateKeyFollow;
    int8_t dcfLevelKeyFollow;
    int8_t dcfRateKeyFollow;
    int8_t dcaLevelVelocityFollow;
    int8_t dcaRateVelocityFollow;
    int8_t dcfLevelVelocityFollow;
    int8_t dcfRateVelocityFollow;
    uint8_t highKey;
    uint8_t lowKey;
    uint8_t origKey;
    uint8_t rateCode; // 0 = 36 kHz, 1 = 18 kHz, 2 = 9 kHz
    char voiceName[NameLength];
    uint8_t rest[66];
};

// Bytes of a voice record that move when two voices are exchanged.
constexpr int VoiceExchangeBytes = 192;

// The three controllers' groups of seven bytes inside the effect record.
enum EffectGroup { ModWheelGroup = 3, FootVolumeGroup = 10, AftertouchGroup = 17 };

enum EffectGroupField {
    EffectLfoOsc,
    EffectLfoDca,
    EffectLfoDcf,
    EffectLfoQOffset,
    EffectDcaLevel,
    EffectDcfLevel,
    EffectDcfQOffset,
};

struct EffectRecord {
    int8_t bytes[24]; // 0 bend range, 1 master volume, 2 sustain switch, then the groups

    int8_t bendRange() const { return bytes[0]; }
    int8_t masterVolume() const { return bytes[1]; }
    int8_t sustainSwitch() const { return bytes[2]; }
    int8_t& group(EffectGroup g, EffectGroupField field) { return bytes[int{g} + int{field}]; }
    int8_t group(EffectGroup g, EffectGroupField field) const { return bytes[int{g} + int{field}]; }
};

struct alignas(8) ParameterImage {
    uint8_t bytes[ImageSize];
};

// What the image holds: the records are found through these counts, not through the bytes.
struct DumpLayout {
    int bankCount = 0;
    int voiceCount = 0;
    bool effectPresent = false;
    bool countsInferred = false; // a dump without counters: the counts come from its records
};

// Zeroes all 25,600 bytes.
void clear_parameter_image(ParameterImage& image);

// Records inside the image, for writers: bank and voice 1-based, the voices after layout.bankCount
// banks; null when the record would not lie wholly inside the 25,600 bytes.
BankRecord* bank_record(ParameterImage& image, const DumpLayout& layout, int bank);
VoiceRecord* voice_record(ParameterImage& image, const DumpLayout& layout, int voice);
EffectRecord* effect_record(ParameterImage& image);

// The same for readers: a record outside the image reads as zero bytes.
const BankRecord& bank_at(const ParameterImage& image, const DumpLayout& layout, int bank);
const VoiceRecord& voice_at(const ParameterImage& image, const DumpLayout& layout, int voice);
const EffectRecord& effect_at(const ParameterImage& image);

// The areas to walk in a bank: areaCount, but never more than 64.
int areas_in_use(const BankRecord& bank);

// The voice number (1-based) an area plays: the low byte of its voiceIndex plus one.
int area_voice_number(const BankRecord& bank, int area);

// The voice an area plays, read through the low byte of its voiceIndex.
const VoiceRecord& area_voice(const ParameterImage& image, const DumpLayout& layout,
                              const BankRecord& bank, int area);

} // namespace sonavel
