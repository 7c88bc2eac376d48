#include "shell/upload_command.h"

#include "core/fz_sample_dump.h"
#include "core/fz_transfer_time.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "data/sample_blocks.h"
#include "session/brief_notice.h"
#include "session/confirm_dialog.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "shell/midi_interface.h"
#include "transfer/fz_transfer.h"
#include <cstdio>

namespace sonavel {

namespace {

// The data with its sample blocks as the upload sends it; false after telling why it cannot go.
bool gather_sample_dump(FzSampleDump* dump) {
    const int counted = counted_data_sample_blocks();
    char text[200];
    switch (sample_upload_refusal(dumpHeader, data_sample_word(), held_data_sample_blocks())) {
    case SampleUploadRefusal::WordDisagrees:
        std::snprintf(text, sizeof text,
                      " The header counts %d sample blocks at offset 12, its length %d. \n Upload "
                      "with the samples refused. \n Press any PC key. ",
                      data_sample_word(), counted);
        error_until_key(ErrorBox, text);
        return false;
    case SampleUploadRefusal::SamplesMissing:
        std::snprintf(text, sizeof text,
                      " The data lacks %d of its %d sample blocks. \n Upload with the samples "
                      "refused. \n Press any PC key. ",
                      counted - held_data_sample_blocks(), counted);
        error_until_key(ErrorBox, text);
        return false;
    default:
        break;
    }
    dump->begin(dumpHeader.kind, dumpHeader.bankCount, dumpHeader.voiceCount, counted);
    dump->image = parameterImage;
    dump->wholeBlocks = dump->total_blocks();
    if (read_data_sample_blocks(&dump->samples)) return true;
    error_until_key(ErrorBox, " Unable to read the sample blocks of the input file. \n Press any "
                              "PC key. ");
    return false;
}

// Asked of a full dump that carries sample blocks: true to send them with the parameters.
bool samples_wanted(int blocks) {
    char text[160];
    std::snprintf(text, sizeof text,
                  " The dump also holds %d sample blocks (about %.1f minutes).\n Send them too "
                  "[Y or N]? ",
                  blocks, blocks * fz_block_wire_seconds(shellState.midiGapMs) / 60);
    return confirm_dialog(64, 4, " Sample Blocks ", text);
}

} // namespace

void upload_command() {
    if (!shellState.uploadAllowed) {
        error_until_key(ErrorBox, " Sonavel is not viewing parameter or full dump data. \n Upload "
                                  "request is ignored. \n Press any PC key. ");
        return;
    }
    if (!confirm_dialog(50, 4, " Upload ",
                        " The sampler's parameters will be replaced.\n Continue [Y or N]? "))
        return;
    const int sampleBlocks = counted_data_sample_blocks();
    if (sampleBlocks > 0 && samples_wanted(sampleBlocks)) {
        FzSampleDump dump;
        if (gather_sample_dump(&dump) && open_midi_interface() && fz_upload(dump))
            brief_notice(" Parameters and sample blocks sent to the FZ. ");
        return;
    }
    if (open_midi_interface() && fz_upload()) brief_notice(" Parameters sent to the FZ. ");
}

} // namespace sonavel
