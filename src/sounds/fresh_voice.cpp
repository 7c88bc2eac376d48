#include "sounds/fresh_voice.h"

namespace sonavel {

namespace {

constexpr int8_t Rise = 127;                 // the attack: to full level at once
constexpr int8_t Release = FallingStep | 64; // down to 0 in about a quarter of a second

// In the order of VoiceRecord's fields.
constexpr VoiceRecord freshVoice{
    .waveStart = 0,
    .waveEnd = 0,
    .generatorStart = 0,
    .generatorEnd = 0,
    .soundMode = SoundForward,
    .sustainLoop = MaxLoops, // none
    .lastLoop = 0,
    .loopStart = {},
    .loopEnd = {},
    .loopCross = {},
    .loopTime = {UnusedLoopTime, UnusedLoopTime, UnusedLoopTime, UnusedLoopTime, UnusedLoopTime,
                 UnusedLoopTime, UnusedLoopTime, UnusedLoopTime},
    .pitch = 0,
    .cutoff = 0, // the filter opened by its envelope's full level
    .resonance = 0,
    .dcaSustain = 0, // held at full level while the key is down
    .dcaEnd = 0,     // then the release step
    .dcaRate = {Rise, Release},
    .dcaLevel = {255, 0},
    .dcfSustain = 0,
    .dcfEnd = 0,
    .dcfRate = {Rise, Release},
    .dcfLevel = {255, 0},
    .lfoDelay = 0,
    .lfoWave = 0x80, // waveform 0, synchronised
    .resonanceKeyFollow = 0,
    .lfoRate = 64,
    .lfoOscDepth = 0,
    .lfoDcaDepth = 0,
    .lfoDcfDepth = 0,
    .attack = 127,
    .unused165 = 0,
    .dcaLevelKeyFollow = 0,
    .dcaRateKeyFollow = 0,
    .dcfLevelKeyFollow = 0,
    .dcfRateKeyFollow = 0,
    .dcaLevelVelocityFollow = 0,
    .dcaRateVelocityFollow = 0,
    .dcfLevelVelocityFollow = 0,
    .dcfRateVelocityFollow = 0,
    .highKey = 127,
    .lowKey = 0,
    .origKey = 60,
    .rateCode = 0,
    .voiceName = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    .rest = {},
};

constexpr FreshArea freshArea{1, 127, 0, 0xFF, 127};

// Bend range 3 semitones (in 1/8), master volume and sustain switch 0, the mod wheel's LFO OSC
// depth and the foot volume's DCA level at their middle.
constexpr EffectRecord freshEffect{{24, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0}};

} // namespace

const VoiceRecord& fresh_voice() {
    return freshVoice;
}

const FreshArea& fresh_area() {
    return freshArea;
}

const EffectRecord& fresh_effect() {
    return freshEffect;
}

} // namespace sonavel
