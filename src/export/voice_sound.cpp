#include "export/voice_sound.h"

#include <algorithm>

namespace sonavel {

namespace {

constexpr uint32_t LoopAddressMask = 0xFFFFFF;
constexpr uint32_t LoopEndAddressMask = 0x7FFFFFFF;
constexpr uint32_t LoopSkipBit = 0x80000000;
constexpr int NoLoop = 8;

int64_t loop_start(const VoiceRecord& voice, int n) {
    return int64_t{voice.loopStart[n] & LoopAddressMask} - voice.waveStart;
}

int64_t loop_end(const VoiceRecord& voice, int n) {
    return int64_t{voice.loopEnd[n] & LoopEndAddressMask} - voice.waveStart;
}

// Loop n of the voice relative to its wave start, when it is usable.
bool usable_loop(const VoiceRecord& voice, int n, LoopKind kind, SoundLoop* loop) {
    if (check_loop(voice, n) != LoopCheck::Usable) return false;
    *loop = {kind, n, loop_start(voice, n), loop_end(voice, n),
             static_cast<uint8_t>(voice.loopStart[n] >> 24)};
    return true;
}

} // namespace

LoopCheck check_loop(const VoiceRecord& voice, int number) {
    if (number == NoLoop) return LoopCheck::Unset;
    if (number < 0 || number > NoLoop) return LoopCheck::NotALoop;
    if (voice.loopEnd[number] & LoopSkipBit) return LoopCheck::Skipped;
    const int64_t start = loop_start(voice, number), end = loop_end(voice, number);
    if (start == end) return LoopCheck::Empty; // wherever it lies: also all-zero loop fields
    if (start > end) return LoopCheck::Backwards;
    if (start < 0 || end > int64_t{voice.waveEnd} - voice.waveStart) return LoopCheck::OutsideWave;
    return LoopCheck::Usable;
}

bool loop_damaged(LoopCheck check) {
    return check == LoopCheck::NotALoop || check == LoopCheck::Backwards ||
           check == LoopCheck::OutsideWave;
}

SoundLoop chosen_loop(const VoiceRecord& voice) {
    SoundLoop loop;
    if (usable_loop(voice, voice.sustainLoop, LoopKind::Sustain, &loop)) return loop;
    if (usable_loop(voice, voice.lastLoop, LoopKind::End, &loop)) return loop;
    return {};
}

int sample_rate(int rateCode) {
    return rateCode >= 0 && rateCode <= 2 ? 36000 >> rateCode : 0;
}

UnityPitch unity_pitch(int originalKey, int pitchCorrection) {
    const int pitch = originalKey * 256 - pitchCorrection;
    if (pitch < 0) return {0, 0};
    if (pitch >= 127 * 256) return {127, 0};
    return {pitch / 256, static_cast<uint32_t>(pitch % 256) << 24};
}

SoundProblem voice_sound(const VoiceRecord& voice, int originalKey, int64_t rebase,
                         int64_t poolSamples, VoiceSound* sound) {
    if (voice.soundMode == SoundNone) return SoundProblem::NoSound;
    const int rate = sample_rate(voice.rateCode);
    if (rate == 0) return SoundProblem::UnknownRate;
    const int64_t first = int64_t{voice.waveStart} - rebase;
    const int64_t frames = int64_t{voice.waveEnd} - voice.waveStart;
    if (frames <= 0) return SoundProblem::EmptyWave;
    if (first < 0 || first + frames > poolSamples) return SoundProblem::OutsidePool;
    sound->rate = rate;
    sound->first = first;
    sound->frames = frames;
    sound->loop = chosen_loop(voice);
    sound->unity = unity_pitch(originalKey, voice.pitch);
    sound->reversed = voice.soundMode == SoundReversed;
    return SoundProblem::None;
}

} // namespace sonavel
