// The sample blocks of the data in the image, wherever they are kept: read with the file that was
// loaded, in the disk image's file held in memory, or beside the image after a download with them.
#pragma once

#include <cstdint>
#include <vector>

namespace sonavel {

// Full-dump data whose header counts sample blocks after its parameter blocks, as many as it
// counts; 0 for any other data (a download of the parameters alone among them).
int counted_data_sample_blocks();
// The sample blocks of that count the data holds in full.
int held_data_sample_blocks();
// The header word at offset 12 as the data holds it (the display loop clears the header copy's).
uint16_t data_sample_word();
// The held sample blocks into blocks; false when reading them with the file failed.
bool read_data_sample_blocks(std::vector<uint8_t>* blocks);

} // namespace sonavel
