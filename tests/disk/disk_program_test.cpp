// The program on disk images and headless dumps: listings equal to those of the dump files, the
// directory as a listing, the file menu, saving, and the messages of damaged images.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/dump_reader.h"
#include "disk/disk_fixtures.h"
#include "disk/disk_image.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

// DISK.IMG and DISK.HFE by one writer (headless as the sampler writes them, the HFE by the other
// writer), and the examples as files.
void write_inputs(const ProgramFolder& folder) {
    write_example_disks(folder.file("DISK.IMG"), folder.file("DISK.HFE"));
    for (const char* name : exampleNames) write_bytes(folder.file(name), example_bytes(name));
}

TEST(DiskProgram, FilesOnImagesListAsTheDumpFilesDo) {
    ProgramFolder folder;
    write_inputs(folder);
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = exampleNames[i];
        const std::string base = name.substr(0, name.find('.'));
        ASSERT_EQ(folder.run({"-LFILE", name}).status, 0);
        const std::string expected = listing_pages(folder.read("FILE.fzl"));
        ASSERT_FALSE(expected.empty());
        for (const std::string& input :
             {"DISK.IMG:" + base, "disk.hfe:" + std::to_string(i + 1), "DISK.IMG:" + base + "  "}) {
            SCOPED_TRACE(input);
            ASSERT_EQ(folder.run({"-LDISK", input}).status, 0);
            const std::string listing = folder.read("DISK.fzl");
            EXPECT_EQ(listing_pages(listing), expected);
            EXPECT_NE(
                listing.find("Input file: " +
                             std::string(input.starts_with("disk") ? "DISK.HFE:" : "DISK.IMG:") +
                             base + "\n"),
                std::string::npos);
        }
    }
}

TEST(DiskProgram, TheDirectoryIsTheListingOfAnImage) {
    ProgramFolder folder;
    write_inputs(folder);
    ASSERT_EQ(folder.run({"-L", "DISK.HFE"}).status, 0);
    EXPECT_EQ(folder.read("DISK.fzl"), "Sonavel Version 1.0.\n\n"
                                       "Input file: DISK.HFE\n"
                                       "Output file: DISK.FZL\n\n"
                                       "Disk: EXAMPLES\n\n"
                                       "  N  Name          Type      Blocks\n"
                                       "  1  DEMO          Full       122\n"
                                       "  2  BANK          Bank        29\n"
                                       "  3  VOICE         Voice       16\n"
                                       "  4  EFFECT        Effect       1\n\n"
                                       "4 files, 1106 free sectors.\n\n"
                                       "End of Listing");
}

// From the menu, the bank file of the headless disk. The save offers it as DISK.HFE:BANK; under
// its name as a file it is saved with the header, and otherwise as the example is.
TEST(DiskProgram, TheMenuLoadsAFileThatSavesWithItsHeader) {
    ProgramFolder folder;
    write_inputs(folder);
    const ProgramResult result =
        folder.run({"DISK.HFE"}, "Down Enter Space s \"BANK\" Enter Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown("Disk EXAMPLES"));
    EXPECT_TRUE(result.shown("Input file: DISK.HFE (no header)\nThis is a Bank File"));
    EXPECT_TRUE(result.shown("BANK          Bank        29"));
    EXPECT_TRUE(result.shown("This is a Bank File: 3 Voices."));
    EXPECT_TRUE(result.shown(" Save Bank Data "));
    EXPECT_TRUE(result.shown("Output Filename? DISK.HFE:BANK"));
    ASSERT_TRUE(folder.exists("BANK.FZB"));
    EXPECT_EQ(folder.read("BANK.FZB"),
              read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/BANK.FZB"));
}

// Enter on the offered name saves back into the image, once the user lets the file there be
// replaced: "n" leaves the image untouched, "y" writes it anew (the same bytes: nothing was
// edited) and says where the dump went.
TEST(DiskProgram, EnterSavesBackIntoTheImageAfterAsking) {
    ProgramFolder folder;
    write_inputs(folder);
    const std::string image = folder.read("DISK.IMG");
    struct stat before {};
    ASSERT_EQ(stat(folder.file("DISK.IMG").c_str(), &before), 0);
    ProgramResult result = folder.run({"DISK.IMG:VOICE"}, "Space s Enter n Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown("Output Filename? DISK.IMG:VOICE"));
    EXPECT_TRUE(result.shown("The disk holds a file named VOICE."));
    struct stat after {};
    ASSERT_EQ(stat(folder.file("DISK.IMG").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    result = folder.run({"DISK.IMG:VOICE"}, "Space s Enter y Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown(" Saved as DISK.IMG:VOICE. "));
    ASSERT_EQ(stat(folder.file("DISK.IMG").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_TRUE(folder.read("DISK.IMG") == image);
}

TEST(DiskProgram, AHeadlessFileSaysSoAndSavesHeadless) {
    ProgramFolder folder;
    const std::vector<uint8_t> headless = headless_copy(example_bytes("BANK.FZB"), true);
    write_bytes(folder.file("IN.FZB"), headless);
    // Its counters cleared too: a notice says that the counts were inferred, and waits for a key.
    const ProgramResult result = folder.run({"IN.FZB"}, "Space Space s \"OUT\" Enter Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown("Input file: IN.FZB (no header)"));
    EXPECT_TRUE(result.shown(" Counts inferred from its records: 3 voices. "));
    EXPECT_EQ(folder.read("OUT.FZB"), folder.read("IN.FZB"));
}

TEST(DiskProgram, DamagedImagesEndInTheirMessagesAndTheSettings) {
    ProgramFolder folder;
    std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    const int bankHead = raw[1024 + 16 + 14] | raw[1024 + 16 + 15] << 8;
    write_bytes(folder.file("CRC.HFE"), hfe_image(raw, {bankHead + 1}));
    raw[1024 + 14] = 0xFF; // DEMO's head far off the disk
    raw[1024 + 15] = 0x7F;
    write_bytes(folder.file("OFF.IMG"), raw);
    write_bytes(folder.file("SHORT.IMG"), std::vector<uint8_t>(5000, 0));
    ASSERT_EQ(mkfifo(folder.file("PIPE.IMG").c_str(), 0600), 0); // must not wait for a writer
    const struct {
        std::vector<std::string> args;
        std::string keys;
        std::string message;
    } cases[] = {
        {{"CRC.HFE:BANK"},
         "Space Esc",
         " CRC.HFE:BANK: \n sector " + std::to_string(bankHead + 1) + " is unreadable. "},
        {{"CRC.HFE"},
         "Down Enter Space Esc Esc",
         " CRC.HFE:BANK: \n sector " + std::to_string(bankHead + 1) + " is unreadable. "},
        {{"OFF.IMG"},
         "Enter Space Esc Esc",
         " OFF.IMG:DEMO: \n directory entry 1 points outside the disk. "},
        {{"SHORT.IMG"},
         "Space Esc",
         " SHORT.IMG: \n the file is not an FZ disk image: it is 5000 bytes, \n not the 1310720 "
         "of a raw image, \n and does not begin with the HFE signature HXCPICFE. "},
        {{"CRC.HFE:NONE"}, "Space Esc", " CRC.HFE: \n the disk holds no file NONE. "},
        {{"NOWHERE.IMG"}, "Space Esc", " NOWHERE.IMG: \n the disk image cannot be opened. "},
        {{"PIPE.IMG"}, "Space Esc", " PIPE.IMG: \n the disk image is not a regular file. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramResult result = folder.run(c.args, c.keys);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.shown(" Input Options "));
    }
}

// A head whose counters neither writer's order explains is named; the file loads from its content.
TEST(DiskProgram, AHeadThatDisagreesWithItsContentIsNamedAndTheFileLoads) {
    ProgramFolder folder;
    std::vector<uint8_t> image =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::ContentOnly);
    const size_t bankHead = size_t(image[1024 + 16 + 14] | image[1024 + 16 + 15] << 8) * 1024;
    image[bankHead + FileHeadCountersOffset + 4] = 99; // the sample blocks
    write_bytes(folder.file("ODD.IMG"), image);
    write_bytes(folder.file("BANK.FZB"), example_bytes("BANK.FZB"));
    const std::string told = "The file head of BANK counts 3, 1 and 99,";

    const ProgramResult listed = folder.run({"-L", "ODD.IMG:BANK"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.err.find("sonavel: " + told +
                              " its content 1 bank, 3 voices and 27 sample "
                              "blocks; the content's counts are used."),
              std::string::npos)
        << listed.err;
    ASSERT_EQ(folder.run({"-LFILE", "BANK.FZB"}).status, 0);
    EXPECT_EQ(listing_pages(folder.read("BANK.fzl")), listing_pages(folder.read("FILE.fzl")));

    const ProgramResult shown = folder.run({"ODD.IMG"}, "Down Enter Space Space Esc y");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find(" " + told + " \n"), std::string::npos) << shown.err;
    EXPECT_TRUE(shown.shown("This is a Bank File: 3 Voices."));
}

// What the reader checks of a file that is no image: a raw image's size, else the HFE signature
// and that the header and track table lie inside the file. The message names what it found.
TEST(DiskProgram, AFileThatIsNoImageIsToldWhy) {
    ProgramFolder folder;
    const std::vector<uint8_t> hfe = hfe_image(
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst));
    std::vector<uint8_t> badSignature = hfe;
    badSignature[7] = 'X';
    const std::string raw = "not the 1310720 of a raw image, and does not begin with the HFE "
                            "signature HXCPICFE";
    const std::string cut = "it begins with the HFE signature HXCPICFE, but its ";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string why;
    } cases[] = {
        {"EMPTY.IMG", {}, "it is 0 bytes, " + raw},
        {"ONE.IMG", {0}, "it is 1 byte, " + raw},
        {"SHORT.IMG", std::vector<uint8_t>(DiskImageBytes - 1), "it is 1310719 bytes, " + raw},
        {"LONG.IMG", std::vector<uint8_t>(DiskImageBytes + 1), "it is 1310721 bytes, " + raw},
        {"SIGNATURE.HFE", badSignature, "it is " + std::to_string(hfe.size()) + " bytes, " + raw},
        {"HEADER.HFE",
         {hfe.begin(), hfe.begin() + 20},
         cut + "20 bytes end before its header "
               "and track table do"},
        {"TABLE.HFE",
         {hfe.begin(), hfe.begin() + 511},
         cut + "511 bytes end before its header "
               "and track table do"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(folder.file(c.name), c.bytes);
        const ProgramResult result = folder.run({"--convert", c.name, "OUT.IMG"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "sonavel: " + std::string(c.name) +
                                  ": the file is not an FZ disk image: " + c.why + "\n");
        EXPECT_FALSE(folder.exists("OUT.IMG"));
    }
    // Of a file larger than any image only the start is read; the message names its whole size.
    ASSERT_EQ(truncate(folder.file("LONG.IMG").c_str(), off_t(MaxDiskImageFileBytes) + 7), 0);
    const ProgramResult huge = folder.run({"--json", "LONG.IMG:1"});
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.err, "sonavel: LONG.IMG: the file is not an FZ disk image: it is " +
                            std::to_string(MaxDiskImageFileBytes + 7) + " bytes, " + raw + "\n");
}

TEST(DiskProgram, SequenceFilesAreListedButRefused) {
    ProgramFolder folder;
    std::vector<DiskFileToMake> files = example_disk_files(false);
    files.insert(files.begin(),
                 DiskFileToMake{"SONG", DiskSequenceFile, std::vector<uint8_t>(2048, 7)});
    write_bytes(folder.file("SEQ.IMG"), make_disk_image("SONGS", files, HeadConvention::HeadFirst));
    const ProgramResult result = folder.run({"SEQ.IMG"}, "Enter Space Down Down Enter Space Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(" SEQ.IMG: \n Sequence files hold no parameter data. "),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(result.shown("This is a Bank File: 3 Voices."));
}

} // namespace

namespace {

TEST(DiskProgram, TheReadFromFileDialogTakesADiskFile) {
    ProgramFolder folder;
    write_inputs(folder);
    const ProgramResult result = folder.run({}, "r \"disk.img:bank\" Enter Space Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown("This is a Bank File: 3 Voices."));
}

} // namespace

namespace {

// A listing or a document of a file in a disk image never replaces the image it came from.
TEST(DiskProgram, TheImageAFileCameFromIsNotReplaced) {
    ProgramFolder folder;
    write_inputs(folder);
    const std::string image = folder.read("DISK.IMG");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-LDISK.IMG", "DISK.IMG:DEMO"}, "DISK.IMG: It is the input file\n"},
        {{"-L./DISK.IMG", "DISK.IMG"}, "./DISK.IMG: It is the input file\n"},
        {{"--json=DISK.IMG", "DISK.IMG:BANK"}, "sonavel: DISK.IMG is the dump itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramResult result = folder.run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_TRUE(folder.read("DISK.IMG") == image);
    }
}

} // namespace

} // namespace sonavel
