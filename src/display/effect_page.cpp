#include "display/effect_page.h"

#include "data/parameter_image.h"
#include "display/value_format.h"
#include "shell/listing_stream.h"
#include "shell/view_state.h"

void print_effect_page() {
    static const char* const lineFormats[] = {
        "\n  LFO OSC:           %03d            %03d            %03d",
        "\n  LFO DCA:           %03d            %03d            %03d",
        "\n  LFO DCF:           %03d            %03d            %03d",
        "\n  LFO Q offset:*     %03d            %03d            %03d",
        "\n  DCA Level:         %03d            %03d            %03d",
        "\n  DCF Level:         %03d            %03d            %03d",
        "\n  DCF Q offset:*     %03d            %03d            %03d",
    };
    viewState.currentPage = EffectPage;
    const EffectRecord& effect = effect_at();
    listing_puts("Effect Data:");
    listing_printf("\n  Bend Range: %d [%02d]    Master Volume: %d    Sustain Switch: %d",
                   effect.bendRange(), shift_bracket(effect.bendRange()), effect.masterVolume(),
                   effect.sustainSwitch());
    listing_puts("\n\n                  Mod Wheel     Foot Volume    Aftertouch");
    for (int k = 0; k < 7; k++) {
        const auto field = static_cast<EffectGroupField>(k);
        listing_printf(lineFormats[k], effect.group(ModWheelGroup, field),
                       effect.group(FootVolumeGroup, field), effect.group(AftertouchGroup, field));
    }
}
