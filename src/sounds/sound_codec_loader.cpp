#include "core/program_module.h"
#include "sounds/sound_decoding.h"

namespace sonavel {

// Defined only where the decoder is linked in; the program finds it in the module instead.
extern "C" const SoundCodec* sonavel_sound_codec() __attribute__((weak));

namespace {

struct LoadedCodec {
    const SoundCodec* codec = nullptr;
    std::string failure; // why there is none
};

LoadedCodec load_codec() {
    if (sonavel_sound_codec) return {sonavel_sound_codec(), ""};
    const ModuleEntry module =
        load_program_module(SoundCodecModule, SoundCodecEntry, "the sound decoder");
    if (!module.entry) return {nullptr, module.failure};
    return {reinterpret_cast<const SoundCodec* (*)()>(module.entry)(), ""};
}

} // namespace

const SoundCodec* sound_codec(std::string* failure) {
    static const LoadedCodec loaded = load_codec();
    *failure = loaded.failure;
    return loaded.codec;
}

} // namespace sonavel
