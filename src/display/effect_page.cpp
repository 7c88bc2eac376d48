#include "display/effect_page.h"

#include "data/parameter_image.h"
#include "display/value_format.h"
#include "shell/listing_stream.h"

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
    const int8_t* effect = effect_at().bytes;
    listing_puts("Effect Data:");
    listing_printf("\n  Bend Range: %d [%02d]    Master Volume: %d    Sustain Switch: %d",
                   effect[0], shift_bracket(effect[0]), effect[1], effect[2]);
    listing_puts("\n\n                  Mod Wheel     Foot Volume    Aftertouch");
    for (int k = 0; k < 7; k++)
        listing_printf(lineFormats[k], effect[ModWheelGroup + k], effect[FootVolumeGroup + k],
                       effect[AftertouchGroup + k]);
}
