// The sampler's floppy disk: 1280 sectors of 1024 bytes, the disk name and an allocation bitmap in
// sector 0, a directory of 64 entries in sector 1, and for each file a head sector listing the
// sector ranges that hold its content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk_buffer.h"

namespace sonavel {

constexpr int DiskSectorSize = 1024;
constexpr int DiskTracks = 80;
constexpr int DiskSides = 2;
constexpr int DiskSectorsPerTrack = 8;
constexpr int DiskSectors = DiskTracks * DiskSides * DiskSectorsPerTrack; // 1280
constexpr size_t DiskImageBytes = size_t(DiskSectors) * DiskSectorSize;   // 1,310,720
constexpr int DiskNameLength = 12;
constexpr int DiskBitmapOffset = 128;
constexpr int DirectorySector = 1;
constexpr int DirectoryEntries = 64;
constexpr int DirectoryEntrySize = 16;
constexpr int FileHeadRanges = 64;
// The three counters of a file head: banks and voices, in either order, and the sample blocks.
constexpr int FileHeadCountersOffset = 1018;

// The low byte of a directory entry's type word.
enum DiskFileType : uint8_t {
    DiskFullFile = 0,
    DiskVoiceFile = 1,
    DiskBankFile = 2,
    DiskEffectFile = 3,
    DiskSequenceFile = 4,
    DiskProgramFile = 5,
};

// The sector of a track, side and sector id (from 1).
constexpr int logical_sector(int track, int side, int sectorId) {
    return 16 * track + 8 * side + sectorId - 1;
}

// What went wrong reading a disk or one of its files; entry and sector say where.
struct DiskError {
    enum Kind {
        None,
        CannotOpen,       // the image file
        NotRegular,       // a named pipe, a device, a socket
        NotADiskImage,    // neither a raw image's size nor an HFE's signature
        HfeCut,           // an HFE's signature, but the file ends before its track table does
        UnreadableSector, // missing or with a bad CRC in an HFE
        EntryOutsideDisk, // a directory entry's head sector is not on the disk
        RangeOutsideDisk, // a range of a file head leaves the disk
        RangeBackwards,   // a range ends before it starts
        RangeLoops,       // a range returns to a sector the file already holds
        ShorterThanHead,  // the content ends before the parameter blocks it announces
        NoSuchFile,       // no entry of that name or number
        NotADump,         // the content is no dump the program can read
    } kind = None;
    int entry = 0;  // 1-based directory entry
    int sector = 0; // logical sector
    int systemError = 0;
    size_t imageBytes = 0; // NotADiskImage, HfeCut: the size of the file
};

// One directory entry in use.
struct DiskFile {
    int entry;        // 1-based place in the directory
    std::string name; // as on the disk, trailing blanks removed
    DiskFileType type;
    int diskNumber; // the high byte of the type word
    int headSector;
    int blocks; // content sectors its head lists (each one 1024-byte block)
    // The head's three counters at FileHeadCountersOffset: banks and voices in either order, then
    // the sample blocks.
    int headCounters[3];
    // Why the file cannot be read (a head off the disk or unreadable, ranges that leave the disk,
    // run backwards or loop, an unreadable content sector); None for a file that reads.
    DiskError damage;
};

// How an image file holds the disk.
enum class DiskImageForm { Raw, Hfe };

// A disk read into memory. sectors holds the whole disk; unreadable lists the sectors that could
// not be read (an HFE's bad or missing sectors), which read as zeros.
struct FzDisk {
    DiskBytes sectors;
    DiskImageForm form = DiskImageForm::Raw; // of the image it was read from
    std::vector<int> unreadable;
    std::string name;
    std::vector<DiskFile> files; // directory order
    int freeSectors = 0;
};

// The disk name, the directory and every file's size. Every entry is listed: one that cannot be
// read carries its damage, and the blocks its ranges hold up to the fault. An error only when the
// system sectors are unreadable. disk.sectors must hold DiskImageBytes.
DiskError read_directory(FzDisk& disk);

// The content sectors of file: its head's ranges in order, the head sector itself left out
// wherever a range includes it; the file's damage when it has one.
DiskError file_sectors(const FzDisk& disk, const DiskFile& file, std::vector<int>* sectors);

// The content of file, its sectors' bytes in that order.
DiskError read_file_content(const FzDisk& disk, const DiskFile& file,
                            std::vector<uint8_t>* content);

// The name shown for a type ("Full", "Voice", ...; "Type N" for others).
std::string disk_file_type_name(int type);
// True for the types that hold parameter data the program loads.
bool loadable_disk_file(const DiskFile& file);
// The text of error, without the file or entry it belongs to when that is not known.
std::string disk_error_text(const DiskError& error);

// How a text names a file or a disk by its name on the disk. The screen shows every byte of a name
// as its glyph, so texts for the screen hold the bytes; standard output and error get the glyphs in
// UTF-8 (glyph_text), as the listing file does, so that no byte of a name reaches a terminal as a
// control.
enum class NameForm { Bytes, Glyphs };
std::string shown_name(const std::string& name, NameForm form);

} // namespace sonavel
