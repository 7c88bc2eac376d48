// The reader of --apply on any document text, checked against the layout of any dump the program
// loads: the first 16 bytes are the dump's header as at offset 1000 of its first block (its kind,
// counts and length; the magic words and version those of every dump that loads), the rest is the
// document. A document it takes must give the same document again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textform/text_form_document.h"
#include "textform/text_form_reader.h"

using namespace sonavel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DumpFileHeader header;
    if (size < sizeof header) return -1;
    memcpy(&header, data, sizeof header);
    header.magic1 = DumpMagic1;
    header.magic2 = DumpMagic2;
    header.version = DumpVersion;
    // No dump of more parameter blocks than the image holds loads.
    if (parameter_blocks(header) > ImageBlockCount) return -1;
    const TextLayout layout = text_layout(header);
    static ParameterImage image, again;
    const std::string text(reinterpret_cast<const char*>(data + sizeof header),
                           size - sizeof header);
    if (!read_document(text, layout, image).empty()) return 0;
    const std::string written = document_text(dump_document(image, layout));
    if (!read_document(written, layout, again).empty() ||
        memcmp(image.bytes, again.bytes, sizeof image.bytes) != 0)
        abort();
    return 0;
}
