#include "core/program_module.h"
#include "export/wav_encoding.h"

namespace sonavel {

// Defined only where the encoder is linked in; the program finds it in the module instead.
extern "C" const char* sonavel_encode_wav(const WavEncoding* encoding) __attribute__((weak));

namespace {

using Encoder = const char* (*)(const WavEncoding*);

struct LoadedEncoder {
    Encoder encode = nullptr;
    std::string failure; // why there is none
};

LoadedEncoder load_module() {
    const ModuleEntry module =
        load_program_module(WavEncoderModule, WavEncoderEntry, "the WAV encoder");
    return {reinterpret_cast<Encoder>(module.entry), module.failure};
}

const LoadedEncoder& encoder() {
    static const LoadedEncoder loaded =
        sonavel_encode_wav ? LoadedEncoder{sonavel_encode_wav, ""} : load_module();
    return loaded;
}

} // namespace

std::string wav_encoder_failure() {
    return encoder().failure;
}

std::string encode_wav(const WavEncoding& encoding) {
    if (!encoder().encode) return encoder().failure;
    const char* failure = encoder().encode(&encoding);
    return failure ? failure : "";
}

} // namespace sonavel
