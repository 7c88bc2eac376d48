// A front end made of nothing but the core: reads a dump, writes its whole listing and saves the
// dump again. It links only the core library, so it proves that the core needs no screen, terminal,
// MIDI device or shell.
//
//   core-alone DUMP LISTING COPY     exit 0 when all three steps succeeded
#include <cstdio>

#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/listing_file.h"

using namespace sonavel;

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: core-alone DUMP LISTING COPY\n");
        return 2;
    }
    ParameterImage image{};
    const DumpReadResult read = read_dump_file(argv[1], image);
    if (read.error != DumpReadError::None) {
        fprintf(stderr, "core-alone: cannot read %s\n", argv[1]);
        return 1;
    }
    FILE* listing = fopen(argv[2], "w");
    if (!listing) {
        fprintf(stderr, "core-alone: cannot create %s\n", argv[2]);
        return 1;
    }
    FileSink sink(listing);
    write_listing(sink, image, read.header, false, {}, {false, 1, argv[1], argv[2]});
    const bool written = !ferror(listing);
    if (fclose(listing) != 0 || !written) return 1;
    const DumpWriteResult saved = write_dump_file(
        {image, read.blocksRead, samples_as_read(read.header, read.blocksRead, {.path = argv[1]})},
        argv[3]);
    if (saved.error != DumpWriteError::None) {
        fprintf(stderr, "core-alone: cannot save %s\n", argv[3]);
        return 1;
    }
    return 0;
}
