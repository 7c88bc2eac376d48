// HFE images of a disk: every track of both sides MFM encoded with the FZ drive's layout, as the
// floppy emulators that serve the sampler (FlashFloppy with host = casio, HxC with its FZ-1 disk
// layout) present a raw image to it.
#pragma once

#include <cstdint>
#include <vector>

#include "disk/disk_buffer.h"
#include "disk/fz_disk.h"

namespace sonavel {

// The FZ drive's track: 500 kbit/s IBM MFM at 360 rpm, eight sectors of 1024 bytes numbered from
// 1 and laid out with interleave 3 (1 4 7 2 5 8 3 6), after an index mark; the gaps as FlashFloppy
// lays out its host = casio images (HxC's FZ-1 layout gives gap 3 as 255, which at 360 rpm would
// not fit the track into one turn). Sizes in data bytes of one side, each taking 16 cells.
struct FzTrackLayout {
    static constexpr int BitRateKbps = 500;
    static constexpr int Rpm = 360;
    static constexpr int Interleave = 3;
    static constexpr int Gap4a = 80; // after the index
    static constexpr int SyncZeros = 12;
    static constexpr int Gap1 = 50;  // after the index mark
    static constexpr int Gap2 = 22;  // after an ID field
    static constexpr int Gap3 = 116; // after a data field
    // The index gap and mark (zeros, three C2 syncs, FC, gap 1).
    static constexpr int IndexBytes = Gap4a + SyncZeros + 4 + Gap1;
    // An ID field (zeros, three A1 syncs, FE, cylinder, head, sector, size, CRC) and gap 2.
    static constexpr int IdFieldBytes = SyncZeros + 4 + 4 + 2 + Gap2;
    // A data field (zeros, three A1 syncs, FB, the sector, CRC) and gap 3.
    static constexpr int DataFieldBytes = SyncZeros + 4 + DiskSectorSize + 2 + Gap3;
    static constexpr int SectorBytes = IdFieldBytes + DataFieldBytes;
    // One turn at 360 rpm, 1,000,000 cells a second, in whole multiples of 32 cells; the rest of
    // the track after the last sector is gap 4.
    static constexpr int TrackCells = (BitRateKbps * 1000 * 2 * 60 / Rpm + 31) / 32 * 32;
    static constexpr int SideBytes = TrackCells / 8; // of the HFE file
};

// The sector id at each place of a track in rotational order, from the index.
int fz_sector_id_at(int place);

// The HFE (version 1) image of a disk's sectors (DiskImageBytes); the data CRC of every sector in
// badCrc is written wrong, as a worn disk reads, for trials of damaged images.
DiskBytes encode_hfe(const uint8_t* sectors, const std::vector<int>& badCrc = {});

} // namespace sonavel
