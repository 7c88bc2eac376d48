// Names on a disk whose bytes are not text (ESC, BEL, 0x9B, 0xFF): every message that names such a
// file or disk on standard output or error writes each byte as the glyph the screen and the
// listing show for it, so that none reaches the terminal as a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "disk/disk_fixtures.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

// A file name with an escape sequence, a bell, a byte a terminal may take for CSI and 0xFF, and
// its glyphs in code page 437: the escape is an arrow, the bell a bullet, 0x9B the cent sign and
// 0xFF a blank.
const char WeirdName[] = "DE\x1b[31m\x07\x9b\xffO";
const std::string WeirdGlyphs = "DE\u2190[31m\u2022\u00a2 O";
const char OtherName[] = "BA\x1b\x07\x9b\xffNK";
const std::string OtherGlyphs = "BA\u2190\u2022\u00a2 NK";

void name_entry(std::vector<uint8_t>& image, int entry, std::string_view name) {
    uint8_t* field = image.data() + DiskSectorSize + size_t(entry - 1) * DirectoryEntrySize;
    memset(field, ' ', DiskNameLength);
    std::copy(name.begin(), name.end(), field);
}

size_t head_of(const std::vector<uint8_t>& image, int entry) {
    const size_t at = DiskSectorSize + size_t(entry - 1) * DirectoryEntrySize + 14;
    return size_t(image[at] | image[at + 1] << 8) * DiskSectorSize;
}

// Why text is not what a terminal can be given: a control byte other than the line break, or a
// byte that is not UTF-8.
std::string terminal_fault(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return "control byte " + std::to_string(byte) + " at " + std::to_string(i);
        if (byte < 0x80) continue;
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        bool whole = length != 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) return "byte " + std::to_string(byte) + " at " + std::to_string(i);
        i += length - 1;
    }
    return "";
}

TEST(DiskNameGlyphs, MessagesNamingAFileWriteItsBytesAsGlyphs) {
    ProgramFolder folder;
    const std::vector<uint8_t> clean =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    // NAMES.IMG: DEMO and BANK renamed, the disk too; BANK's head counts 99 sample blocks.
    std::vector<uint8_t> names = clean;
    memcpy(names.data(), "D\x1b\x07\x9b\xff       ", DiskNameLength);
    name_entry(names, 1, WeirdName);
    name_entry(names, 2, OtherName);
    names[head_of(names, 2) + FileHeadCountersOffset + 4] = 99;
    write_bytes(folder.file("NAMES.IMG"), names);
    // TWINS.IMG: DEMO and BANK of one name; DAMAGED.IMG: DEMO's head far off the disk.
    std::vector<uint8_t> twins = clean;
    name_entry(twins, 1, WeirdName);
    name_entry(twins, 2, WeirdName);
    write_bytes(folder.file("TWINS.IMG"), twins);
    std::vector<uint8_t> damaged = twins;
    name_entry(damaged, 2, "BANK");
    damaged[DiskSectorSize + 14] = 0xFF;
    damaged[DiskSectorSize + 15] = 0x7F;
    write_bytes(folder.file("DAMAGED.IMG"), damaged);
    // A bank dump whose bank name, the name --put gives it by default, holds the same bytes.
    std::vector<uint8_t> bank = example_bytes("BANK.FZB");
    memcpy(bank.data() + 0x282, "BA\x1b\x07\x9b\xffNK    ", DiskNameLength);
    write_bytes(folder.file("ODD.FZB"), bank);

    const std::string twinsRefusal = "TWINS.IMG: 2 files are named " + WeirdGlyphs +
                                     "; name one by its place: TWINS.IMG:1 or TWINS.IMG:2";
    const std::string headNotice = "The file head of " + OtherGlyphs + " counts 1, 3 and 99,";
    const std::string damage = ": directory entry 1 points outside the disk";
    const std::string twinsName = std::string("TWINS.IMG:") + WeirdName;
    const struct {
        std::vector<std::string> args;
        std::string keys;
        int status;
        std::string out, err = ""; // found in standard output and error
    } cases[] = {
        {{"--extract", "NAMES.IMG:1", "OUT.FZF"},
         "",
         0,
         "NAMES.IMG:" + WeirdGlyphs + " -> OUT.FZF"},
        {{"--rename", "NAMES.IMG:1", "PIANO"},
         "",
         0,
         "NAMES.IMG:" + WeirdGlyphs + " renamed PIANO"},
        {{"--delete", "NAMES.IMG:1"}, "", 0, "NAMES.IMG:" + WeirdGlyphs + " deleted"},
        {{"-X", "NAMES.IMG:2"}, "", 0, "", headNotice},
        {{"-L", "NAMES.IMG:2"},
         "",
         0,
         "",
         "Opening input file NAMES.IMG:" + OtherGlyphs + "....\nsonavel: " + headNotice},
        // The screen's notice box, as batch mode copies it.
        {{"NAMES.IMG:2"}, "Space Space Esc y", 0, "", " " + headNotice + " \n"},
        {{"--put", "NAMES.IMG", "ODD.FZB"},
         "",
         1,
         "",
         "ODD.FZB: its default name \"" + OtherGlyphs + "\" holds byte 0x1B"},
        {{"--extract", twinsName}, "", 1, "", twinsRefusal},
        {{"--delete", twinsName}, "", 1, "", twinsRefusal},
        {{"--rename", twinsName, "PIANO"}, "", 1, "", twinsRefusal},
        {{"--json", twinsName}, "", 1, "", twinsRefusal},
        {{"--map", twinsName}, "", 1, "", twinsRefusal},
        {{"-X", twinsName}, "", 1, "", twinsRefusal},
        {{"--diff", twinsName, "NAMES.IMG:3"}, "", 2, "", twinsRefusal},
        // The screen's box, which breaks the refusal between its clauses.
        {{twinsName},
         "Space Esc",
         0,
         "",
         " 2 files are named " + WeirdGlyphs + "; name one by its place: \n"},
        {{"--json", "DAMAGED.IMG:1"}, "", 1, "", "DAMAGED.IMG:" + WeirdGlyphs + damage},
        {{"--extract", "DAMAGED.IMG:1"}, "", 1, "", "DAMAGED.IMG:" + WeirdGlyphs + damage},
        {{"--delete", "DAMAGED.IMG:2"},
         "",
         1,
         "",
         "DAMAGED.IMG is damaged and stays as it is: file 1 (" + WeirdGlyphs + ")" + damage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        write_bytes(folder.file("NAMES.IMG"), names);
        const ProgramResult result = folder.run(c.args, c.keys);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(terminal_fault(result.out), "");
        EXPECT_EQ(terminal_fault(result.err), "");
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

} // namespace

} // namespace sonavel
