// The round trip through the export: a dump exported as WAV files and SFZ instruments and built
// again from those instruments plays the same sounds from the same keys: every voice a bank plays
// comes back with its samples, rate, generator and loop points, pitch and direction, every area
// with its keys, original key, velocities, volume and outputs.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "export/sample_export.h"
#include "export/voice_sound.h"
#include "sounds/sound_fixture.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

struct RoundTripCase {
    const char* name;
    std::string description; // or the name of an example dump
    const char* dumpName;
    bool example = false;
};

const RoundTripCase roundTripCases[] = {
    {"the demo full dump", "DEMO.FZF", "DEMO.FZF", true},
    {"the bank example", "BANK.FZB", "BANK.FZB", true},
    {"the voice example", "VOICE.FZV", "VOICE.FZV", true},
    {"loops of every kind at every rate, generator points inside the wave, split keys and "
     "velocities, a voice played from two original keys",
     "kind full\nbanks 2\nvoices 4\n"
     "bank 1 bankName=\"SPLITS\" areaCount=4 voiceIndex=0,1,2,1\n"
     "bank 1 lowKey=0,40,60,90 highKey=39,59,89,127 origKey=36,48,72,96\n"
     "bank 1 minT=1,1,1,64 maxT=127,127,63,127 volumeInverse=0,10,20,30 outputMask=1,2,3,0xF0\n"
     "bank 2 bankName=\"LAYER\" areaCount=2 voiceIndex=3,0 lowKey=0,0 highKey=127,127\n"
     "bank 2 origKey=60,61 minT=1,80 maxT=79,127 midiChannel=2,3 outputMask=0xFF,1\n"
     "voice 1 voiceName=\"SUSTAIN\" soundMode=471 rateCode=0 waveStart=0 waveEnd=3000\n"
     "voice 1 generatorStart=100 generatorEnd=2900 sustainLoop=0 lastLoop=0\n"
     "voice 1 loopStart=0x40000400 loopEnd=0x00000A00 loopTime=1023 pitch=1\n"
     "voice 2 voiceName=\"END LOOP\" soundMode=471 rateCode=1 waveStart=3000 waveEnd=5000\n"
     "voice 2 generatorStart=3000 generatorEnd=5000 sustainLoop=8 lastLoop=0\n"
     "voice 2 loopStart=3500 loopEnd=4900 loopTime=1024 pitch=-129\n"
     "voice 3 voiceName=\"ONE SHOT\" soundMode=4125 rateCode=2 waveStart=5000 waveEnd=6000\n"
     "voice 3 generatorStart=5000 generatorEnd=6000 sustainLoop=8 lastLoop=0\n"
     "voice 3 loopStart=5000 loopEnd=0x80001770 loopTime=1024 pitch=77\n"
     "voice 4 voiceName=\"TWO LOOPS\" soundMode=471 rateCode=0 waveStart=6000 waveEnd=8000\n"
     "voice 4 generatorStart=6000 generatorEnd=8000 sustainLoop=1 lastLoop=1\n"
     "voice 4 loopStart=6100,7000 loopEnd=6900,7900 loopTime=100,1023\n"
     "wave 0 8000 sine 37\n",
     "SPLITS.FZF"},
};

// Exports the dump at path into folder/out as sonavel -X does.
ExportStatus export_dump(const ProgramFolder& folder, const std::string& name) {
    ParameterImage image{};
    const std::string path = folder.file(name);
    const DumpReadResult read = read_dump_file(path, image);
    const ExportSource source{&image, read.header, read.blocksRead, path, name, nullptr};
    return run_export(source, plan_export(source), folder.file("out"), false, nullptr).status;
}

std::string output_extension(const DumpFileHeader& header) {
    return header.kind == FullDump ? ".FZF" : header.kind == BankDump ? ".FZB" : ".FZV";
}

std::vector<std::string> instruments_in(const std::string& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".sfz") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// What a voice plays, relative to its wave start.
void expect_same_sound(const ReadDump& original, const VoiceRecord& was, const ReadDump& built,
                       const VoiceRecord& is) {
    EXPECT_EQ(built.wave(is), original.wave(was));
    EXPECT_EQ(is.rateCode, was.rateCode);
    EXPECT_EQ(is.generatorStart - is.waveStart, was.generatorStart - was.waveStart);
    EXPECT_EQ(is.generatorEnd - is.waveStart, was.generatorEnd - was.waveStart);
    const SoundLoop wasLoop = chosen_loop(was), isLoop = chosen_loop(is);
    EXPECT_EQ(isLoop.kind, wasLoop.kind);
    EXPECT_EQ(isLoop.start, wasLoop.start);
    EXPECT_EQ(isLoop.end, wasLoop.end);
    EXPECT_EQ(isLoop.fine, wasLoop.fine);
    EXPECT_EQ(is.pitch, was.pitch);
    EXPECT_EQ(is.soundMode == SoundReversed, was.soundMode == SoundReversed);
}

TEST(BuildRoundTrip, TheExportsInstrumentsBuildTheSameSoundsOnTheSameKeys) {
    for (const RoundTripCase& c : roundTripCases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const std::string dumpPath = folder.file(c.dumpName);
        if (c.example)
            fs::copy_file(std::string(SONAVEL_SOURCE_DIR) + "/examples/" + c.description, dumpPath);
        else
            ASSERT_EQ(write_dump(c.description, dumpPath), "");
        const ReadDump original(dumpPath);
        ASSERT_TRUE(original.read);
        ASSERT_EQ(export_dump(folder, c.dumpName), ExportDone);
        const std::string output = folder.file("BUILT" + output_extension(original.header));
        const BuildOutcome outcome =
            run_build({.output = output, .sources = instruments_in(folder.file("out"))});
        ASSERT_EQ(outcome.status, BuildDone) << outcome.out << outcome.err;
        const ReadDump built(output);
        ASSERT_TRUE(built.read);
        EXPECT_EQ(built.header.kind, original.header.kind);
        ASSERT_EQ(built.layout.bankCount, original.layout.bankCount);
        if (original.layout.bankCount == 0)
            expect_same_sound(original, voice_at(original.image, original.layout, 1), built,
                              voice_at(built.image, built.layout, 1));
        for (int b = 1; b <= original.layout.bankCount; b++) {
            const BankRecord& was = bank_at(original.image, original.layout, b);
            const BankRecord& is = bank_at(built.image, built.layout, b);
            ASSERT_EQ(is.areaCount, was.areaCount) << "bank " << b;
            EXPECT_EQ(std::string(is.bankName, NameLength), std::string(was.bankName, NameLength));
            for (int a = 0; a < was.areaCount; a++) {
                SCOPED_TRACE("bank " + std::to_string(b) + " area " + std::to_string(a + 1));
                EXPECT_EQ(is.lowKey[a], was.lowKey[a]);
                EXPECT_EQ(is.highKey[a], was.highKey[a]);
                EXPECT_EQ(is.origKey[a], was.origKey[a]);
                EXPECT_EQ(is.minT[a], was.minT[a]);
                EXPECT_EQ(is.maxT[a], was.maxT[a]);
                EXPECT_EQ(is.volumeInverse[a], was.volumeInverse[a]);
                EXPECT_EQ(is.outputMask[a], was.outputMask[a]);
                expect_same_sound(original, area_voice(original.image, original.layout, was, a),
                                  built, area_voice(built.image, built.layout, is, a));
            }
        }
    }
}

// The numbers after "ampeg_" opcodes of an instrument, in their order.
std::vector<double> envelope_values(const std::string& text) {
    std::vector<double> values;
    for (size_t at = text.find(" ampeg_"); at != std::string::npos;
         at = text.find(" ampeg_", at + 1))
        values.push_back(std::stod(text.substr(text.find('=', at) + 1)));
    return values;
}

// The built dump exported again gives the same instruments, word for word but for the first line
// (the dump's name), the voice numbers in the sample names (voices are numbered as the banks first
// play them) and the envelope's times, which pass through the sampler's rate steps.
TEST(BuildRoundTrip, TheBuiltDumpExportsTheSameInstruments) {
    ProgramFolder folder;
    fs::copy_file(std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF", folder.file("DEMO.FZF"));
    ASSERT_EQ(export_dump(folder, "DEMO.FZF"), ExportDone);
    ASSERT_EQ(run_build({.output = folder.file("AGAIN.FZF"),
                         .sources = instruments_in(folder.file("out"))})
                  .status,
              BuildDone);
    fs::rename(folder.file("out"), folder.file("first"));
    ASSERT_EQ(export_dump(folder, "AGAIN.FZF"), ExportDone);
    for (const std::string& file : instruments_in(folder.file("first"))) {
        const std::string name = fs::path(file).filename().string();
        SCOPED_TRACE(name);
        std::string before = read_file_text(file),
                    after = read_file_text(folder.file("out/" + name));
        auto body = [](std::string text) {
            text.erase(0, text.find('\n'));
            std::string kept;
            for (size_t at = 0; at < text.size();) {
                const size_t end = text.find('\n', at);
                std::string line = text.substr(at, end - at);
                if (line.starts_with("sample=")) line.erase(7, 3);
                kept += line.substr(0, line.find(" ampeg_attack=")) + "\n";
                at = end == std::string::npos ? text.size() : end + 1;
            }
            return kept;
        };
        EXPECT_EQ(body(after), body(before));
        // The envelope's times come back within the step between two neighbouring rates (about
        // 9 %), and to the millisecond the export writes; its sustain exactly as a level.
        const std::vector<double> was = envelope_values(before), is = envelope_values(after);
        ASSERT_EQ(is.size(), was.size());
        for (size_t i = 0; i < was.size(); i++)
            EXPECT_NEAR(is[i], was[i], std::max(0.0015, 0.1 * was[i])) << "value " << i;
    }
}

} // namespace

} // namespace sonavel
