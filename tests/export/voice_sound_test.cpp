#include "export/voice_sound.h"

#include <gtest/gtest.h>

#include "export/safe_file_name.h"

namespace sonavel {

namespace {

TEST(VoiceSound, UnityNoteLiesBelowTheOriginalKeyByThePitchCorrection) {
    const struct {
        int originalKey, pitch, note;
        uint32_t fraction;
    } cases[] = {
        {60, 0, 60, 0},           {60, -64, 60, 0x40000000}, // a quarter tone flat
        {60, 64, 59, 0xC0000000}, {60, 256, 59, 0},          {0, 1, 0, 0},
        {127, -300, 127, 0}, // held to MIDI notes
    };
    for (const auto& c : cases) {
        UnityPitch unity = unity_pitch(c.originalKey, c.pitch);
        EXPECT_EQ(unity.note, c.note) << c.originalKey << " " << c.pitch;
        EXPECT_EQ(unity.fraction, c.fraction) << c.originalKey << " " << c.pitch;
    }
}

VoiceRecord looped_voice(int sustain, int end) {
    VoiceRecord voice{};
    voice.soundMode = SoundForward;
    voice.waveStart = 1000;
    voice.waveEnd = 3000;
    voice.sustainLoop = static_cast<uint8_t>(sustain);
    voice.lastLoop = static_cast<int8_t>(end);
    voice.loopStart[0] = 0x40000000 | 1500; // fine offset 64/256
    voice.loopEnd[0] = 2500;
    voice.loopStart[1] = 1200;
    voice.loopEnd[1] = 3000;
    voice.loopStart[2] = 2800; // backwards
    voice.loopEnd[2] = 2000;
    voice.loopStart[3] = 2000; // past the wave end
    voice.loopEnd[3] = 3001;
    voice.loopStart[4] = 1500; // skipped: the sampler does not play it
    voice.loopEnd[4] = 0x80000000 | 2500;
    voice.loopStart[5] = 900; // before the wave start
    voice.loopEnd[5] = 2000;
    // loops 6 and 7 all zeros: no length
    return voice;
}

TEST(VoiceSound, EachLoopNumberIsCheckedForWhatItNames) {
    const struct {
        int number;
        LoopCheck check;
        bool damaged;
    } cases[] = {
        {0, LoopCheck::Usable, false},    {1, LoopCheck::Usable, false},
        {2, LoopCheck::Backwards, true},  {3, LoopCheck::OutsideWave, true},
        {4, LoopCheck::Skipped, false},   {5, LoopCheck::OutsideWave, true},
        {6, LoopCheck::Empty, false},     {8, LoopCheck::Unset, false},
        {9, LoopCheck::NotALoop, true},   {-1, LoopCheck::NotALoop, true},
        {255, LoopCheck::NotALoop, true},
    };
    const VoiceRecord voice = looped_voice(8, 8);
    for (const auto& c : cases) {
        EXPECT_EQ(check_loop(voice, c.number), c.check) << c.number;
        EXPECT_EQ(loop_damaged(check_loop(voice, c.number)), c.damaged) << c.number;
    }
}

TEST(VoiceSound, KeepsTheSustainLoopElseTheLoopEndLoop) {
    const struct {
        int sustain, end;
        LoopKind kind;
        int number, start, stop, fine;
    } cases[] = {
        {0, 1, LoopKind::Sustain, 0, 500, 1500, 64},
        {8, 1, LoopKind::End, 1, 200, 2000, 0},
        {2, 1, LoopKind::End, 1, 200, 2000, 0},
        {3, 8, LoopKind::None, 0, 0, 0, 0},
        {9, 2, LoopKind::None, 0, 0, 0, 0},
        // A skipped loop is not played, neither as the sustain loop nor as the loop end loop.
        {4, 1, LoopKind::End, 1, 200, 2000, 0},
        {8, 4, LoopKind::None, 0, 0, 0, 0},
        {6, 7, LoopKind::None, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SoundLoop loop = chosen_loop(looped_voice(c.sustain, c.end));
        EXPECT_EQ(loop.kind, c.kind) << c.sustain << " " << c.end;
        EXPECT_EQ(loop.number, c.number) << c.sustain << " " << c.end;
        EXPECT_EQ(loop.start, c.start) << c.sustain << " " << c.end;
        EXPECT_EQ(loop.end, c.stop) << c.sustain << " " << c.end;
        EXPECT_EQ(loop.fine, c.fine) << c.sustain << " " << c.end;
    }
}

TEST(VoiceSound, VoicesWithoutASoundToWriteAreNamedWhy) {
    VoiceRecord voice = looped_voice(0, 1);
    VoiceSound sound;
    EXPECT_EQ(voice_sound(voice, 60, 0, 3000, &sound), SoundProblem::None);
    EXPECT_EQ(sound.first, 1000);
    EXPECT_EQ(sound.frames, 2000);
    EXPECT_EQ(sound.rate, 36000);
    EXPECT_EQ(voice_sound(voice, 60, 1000, 2000, &sound), SoundProblem::None); // rebased
    EXPECT_EQ(sound.first, 0);
    EXPECT_EQ(voice_sound(voice, 60, 0, 2999, &sound), SoundProblem::OutsidePool);
    voice.rateCode = 3;
    EXPECT_EQ(voice_sound(voice, 60, 0, 3000, &sound), SoundProblem::UnknownRate);
    voice.rateCode = 2;
    voice.waveEnd = voice.waveStart;
    EXPECT_EQ(voice_sound(voice, 60, 0, 3000, &sound), SoundProblem::EmptyWave);
    voice.soundMode = SoundNone;
    EXPECT_EQ(voice_sound(voice, 60, 0, 3000, &sound), SoundProblem::NoSound);
}

TEST(SafeFileName, KeepsWhatEveryFileSystemTakes) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"PIANO       ", "07 PIANO.wav"},
        {"AC/DC  ", "07 AC_DC.wav"},
        {"A\\B:C*D?\"<>|", "07 A_B_C_D_____.wav"},
        {"TAB\tBELL\x07", "07 TAB_BELL_.wav"},
        {"\xE9T\xC9  ...", "07 _T_.wav"},
        {"            ", "07.wav"},
        {" . LEAD.", "07 LEAD.wav"},
        // What SFZ gives a meaning to in a sample opcode's value (sfzformat.com: a sample name
        // takes blanks and any character but '='; '<' starts a header, "//" and "/*" comments, '$'
        // a variable of #define, '#' at a word's start a directive; blanks at the ends are cut):
        {"A=B", "07 A_B.wav"},
        {"X lokey=1", "07 X lokey_1.wav"},
        {"$KICK", "07 _KICK.wav"},
        {"#define", "07 _define.wav"},
        {"BASS #2", "07 BASS _2.wav"},
        {"<region>", "07 _region_.wav"},
        {"HI//LO/*", "07 HI__LO__.wav"},
        // Names SFZ reads whole stay as they are.
        {"C#3 PIANO", "07 C#3 PIANO.wav"},
        {"PAD  2 (A)", "07 PAD  2 (A).wav"},
        {"100% VOX!", "07 100% VOX!.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(wav_file_name(7, c.name, NameLength), c.file) << c.name;
}

} // namespace

} // namespace sonavel
