// An SFZ instrument read for the sampler: each region's sample, keys, velocities, pitch, level,
// playback and loop points, and the opcodes the sampler cannot hold, each named once with the
// regions it affects. Instruments the export wrote (their first line says so) give back what it
// put into comments: the area's volume and outputs, the loop's fine offset, the bank's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonavel {

enum class SfzLoopMode { NoLoop, Continuous, Sustain };

// The amplitude envelope: seconds, and the sustain in percent of full level.
struct SfzEnvelope {
    double attack = 0, decay = 0, sustain = 100, release = 0.001;

    bool operator==(const SfzEnvelope&) const = default;
};

struct RegionSound {
    int number = 0;     // the region's place in the file, from 1
    std::string sample; // its path as written, '\\' as '/'
    int lowKey = 0, highKey = 127, keyCenter = 60;
    int lowVelocity = 1, highVelocity = 127;
    int transpose = 0, tune = 0;        // semitones, cents
    double gain = 1;                    // from volume
    std::optional<int64_t> offset, end; // frames, the end exclusive
    std::optional<SfzLoopMode> loopMode;
    std::optional<int64_t> loopStart, loopEnd; // frames, the end exclusive
    uint8_t loopFine = 0;                      // 1/256 frame after the loop start
    bool reverse = false;
    std::optional<int> lowChannel, highChannel; // 0-based
    int channel = -1; // the one channel they name, 0-based; -1 when they name none or several
    std::optional<SfzEnvelope> envelope;
    std::optional<int> bendUp, bendDown; // cents
    // From the export's comment line.
    std::optional<int> areaVolume;
    std::optional<uint8_t> outputMask;
};

struct SfzInstrument {
    bool bySonavel = false;
    std::string title;
    std::string defaultPath;          // <control> default_path, '\\' as '/'
    std::vector<RegionSound> regions; // those with a sample
    std::vector<std::string> notes;   // opcodes not held, regions left out
};

SfzInstrument read_sfz_instrument(const std::string& text);

// The bank name the export's first line gives ("Bank 2 STR+BASS of DEMO.FZF, written by
// Sonavel"), where the SFZ file's stem ("Bank 2 STR+BASS") confirms where it ends; none when
// title is not the export's.
std::optional<std::string> exported_bank_name(const std::string& title, const std::string& stem);

// "1, 3-5, 9" for sorted region numbers.
std::string number_ranges(const std::vector<int>& numbers);

} // namespace sonavel
