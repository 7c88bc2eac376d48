#include "data/parameter_image.h"

#include <cstring>
#include <new>

static_assert(sizeof(BankRecord) == 1024);
static_assert(offsetof(BankRecord, highKey) == 2);
static_assert(offsetof(BankRecord, lowKey) == 66);
static_assert(offsetof(BankRecord, maxT) == 130);
static_assert(offsetof(BankRecord, minT) == 194);
static_assert(offsetof(BankRecord, origKey) == 258);
static_assert(offsetof(BankRecord, midiChannel) == 322);
static_assert(offsetof(BankRecord, outputMask) == 386);
static_assert(offsetof(BankRecord, volumeInverse) == 450);
static_assert(offsetof(BankRecord, voiceIndex) == 514);
static_assert(offsetof(BankRecord, bankName) == 642);

static_assert(sizeof(VoiceRecord) == VoiceRecordSize);
static_assert(offsetof(VoiceRecord, soundMode) == 16);
static_assert(offsetof(VoiceRecord, lastLoop) == 19);
static_assert(offsetof(VoiceRecord, loopStart) == 20);
static_assert(offsetof(VoiceRecord, loopEnd) == 52);
static_assert(offsetof(VoiceRecord, loopCross) == 84);
static_assert(offsetof(VoiceRecord, loopTime) == 100);
static_assert(offsetof(VoiceRecord, pitch) == 116);
static_assert(offsetof(VoiceRecord, dcaSustain) == 120);
static_assert(offsetof(VoiceRecord, dcaRate) == 122);
static_assert(offsetof(VoiceRecord, dcaLevel) == 130);
static_assert(offsetof(VoiceRecord, dcfSustain) == 138);
static_assert(offsetof(VoiceRecord, dcfRate) == 140);
static_assert(offsetof(VoiceRecord, dcfLevel) == 148);
static_assert(offsetof(VoiceRecord, lfoDelay) == 156);
static_assert(offsetof(VoiceRecord, lfoWave) == 158);
static_assert(offsetof(VoiceRecord, lfoRate) == 160);
static_assert(offsetof(VoiceRecord, attack) == 164);
static_assert(offsetof(VoiceRecord, dcaLevelKeyFollow) == 166);
static_assert(offsetof(VoiceRecord, dcfRateVelocityFollow) == 173);
static_assert(offsetof(VoiceRecord, highKey) == 174);
static_assert(offsetof(VoiceRecord, rateCode) == 177);
static_assert(offsetof(VoiceRecord, voiceName) == 178);

static_assert(sizeof(EffectRecord) == 24);
static_assert(sizeof(ParameterImage) == ImageSize);

ParameterImage parameterImage;
ViewState viewState;

namespace {
// What a record outside the image reads as.
union ZeroRecord {
    BankRecord bank;
    VoiceRecord voice;
    EffectRecord effect;
};
const ZeroRecord zeroRecord{};

template <typename Record>
Record* record_at(long offset) {
    if (offset < 0 || offset + static_cast<long>(sizeof(Record)) > ImageSize) return nullptr;
    return std::launder(reinterpret_cast<Record*>(parameterImage.bytes + offset));
}

long bank_offset(int bank) {
    return (bank - 1L) * ImageBlockSize;
}

long voice_offset(int voice) {
    return long{viewState.bankCount} * ImageBlockSize + (voice - 1L) * VoiceRecordSize;
}
} // namespace

void clear_parameter_image() {
    memset(parameterImage.bytes, 0, sizeof parameterImage.bytes);
}

BankRecord* bank_record(int bank) {
    return bank < 1 ? nullptr : record_at<BankRecord>(bank_offset(bank));
}
VoiceRecord* voice_record(int voice) {
    return voice < 1 ? nullptr : record_at<VoiceRecord>(voice_offset(voice));
}
EffectRecord* effect_record() {
    return record_at<EffectRecord>(EffectOffset);
}

const BankRecord& bank_at(int bank) {
    const BankRecord* record = bank_record(bank);
    return record ? *record : zeroRecord.bank;
}

const VoiceRecord& voice_at(int voice) {
    const VoiceRecord* record = voice_record(voice);
    return record ? *record : zeroRecord.voice;
}

const EffectRecord& effect_at() {
    return *effect_record();
}

int areas_in_use(const BankRecord& bank) {
    return bank.areaCount < MaxAreas ? bank.areaCount : MaxAreas;
}

int area_voice_number(const BankRecord& bank, int area) {
    if (area < 0 || area >= MaxAreas) return 0;
    return (bank.voiceIndex[area] & 0xFF) + 1;
}

const VoiceRecord& area_voice(const BankRecord& bank, int area) {
    return voice_at(area_voice_number(bank, area));
}
