#include "sounds/sound_marks.h"

#include <cmath>

namespace sonavel {

namespace {

constexpr int LoopRecordAt = 36;

uint32_t word_at(const SoundProbe& probe, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--) value = value << 8 | probe.samplerChunk[at + i];
    return value;
}

SoundMarks chunk_marks(const SoundProbe& probe) {
    SoundMarks marks;
    if (probe.samplerChunkSize < size_t(LoopRecordAt)) return marks;
    // The fraction in 1/2^32 semitone, rounded to 1/256; a note past 127 is no MIDI note.
    const int64_t fraction = (int64_t{word_at(probe, 16)} + (1 << 23)) >> 24;
    if (word_at(probe, 12) <= 127)
        marks.unity = static_cast<int>(int64_t{word_at(probe, 12)} * 256 + fraction);
    if (word_at(probe, 28) == 0 || probe.samplerChunkSize < SamplerChunkKept) return marks;
    const uint32_t type = word_at(probe, LoopRecordAt + 4);
    marks.loop =
        MarkedLoop{type == 1   ? MarkedLoopKind::Alternating
                   : type == 2 ? MarkedLoopKind::Backward
                               : MarkedLoopKind::Forward,
                   word_at(probe, LoopRecordAt + 8), int64_t{word_at(probe, LoopRecordAt + 12)} + 1,
                   static_cast<uint8_t>(word_at(probe, LoopRecordAt + 16) >> 24)};
    return marks;
}

SoundMarks instrument_marks(const SoundProbe& probe) {
    SoundMarks marks;
    if (!probe.instrumentFound) return marks;
    if (probe.baseNote >= 0 && probe.baseNote <= 127)
        marks.unity = probe.baseNote * 256 +
                      static_cast<int>(std::lround(probe.detuneCents * 256 / 100.0));
    constexpr int Forward = 801, Backward = 802, Alternating = 803;
    if (probe.loopCount < 1 ||
        (probe.loopMode != Forward && probe.loopMode != Backward && probe.loopMode != Alternating))
        return marks;
    marks.loop = MarkedLoop{probe.loopMode == Alternating ? MarkedLoopKind::Alternating
                            : probe.loopMode == Backward  ? MarkedLoopKind::Backward
                                                          : MarkedLoopKind::Forward,
                            probe.loopStart, probe.loopEnd, 0};
    return marks;
}

} // namespace

SoundMarks sound_marks(const SoundProbe& probe) {
    return probe.samplerChunkSize > 0 ? chunk_marks(probe) : instrument_marks(probe);
}

} // namespace sonavel
