// The disk commands of the program: every example kind put on raw and HFE images and extracted
// byte for byte, the images changed as asked and as nothing else, the refusals that leave every
// file as it was, files of one name, files cut short, and damaged disks listed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "disk/disk_fixtures.h"
#include "disk/disk_image.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

void write_examples(const ProgramFolder& folder) {
    for (const char* name : exampleNames) write_bytes(folder.file(name), example_bytes(name));
}

// The sectors a disk image holds, raw or HFE.
std::vector<uint8_t> sectors_of(const ProgramFolder& folder, const std::string& image) {
    FzDisk disk;
    EXPECT_EQ(open_disk_image(folder.file(image), disk).kind, DiskError::None) << image;
    return {disk.sectors.begin(), disk.sectors.end()};
}

std::string base_of(const std::string& name) {
    return name.substr(0, name.find('.'));
}

// A dump put on a new image, listed from it and extracted again gives the dump file's listing and
// bytes; the HFE that --convert makes of the raw image decodes to the same sectors.
TEST(DiskCommands, EveryExampleKindGoesOnAnImageAndComesBackByteForByte) {
    ProgramFolder folder;
    write_examples(folder);
    for (const char* ending : {".IMG", ".HFE"})
        for (const char* name : exampleNames) {
            const std::string image = base_of(name) + "-DISK" + ending, file = name;
            SCOPED_TRACE(image);
            const ProgramResult put = folder.run({"--put", image, file + ":" + base_of(name)});
            ASSERT_EQ(put.status, 0) << put.err;
            EXPECT_NE(put.out.find(file + " -> " + image + ":" + base_of(name) + " ("),
                      std::string::npos)
                << put.out;
            ASSERT_EQ(folder.run({"-LFILE", file}).status, 0);
            ASSERT_EQ(folder.run({"-LDISK", image + ":" + base_of(name)}).status, 0);
            EXPECT_EQ(listing_pages(folder.read("DISK.fzl")),
                      listing_pages(folder.read("FILE.fzl")));
            const ProgramResult extracted =
                folder.run({"--extract", image + ":" + base_of(name), "OUT"});
            EXPECT_EQ(extracted.status, 0) << extracted.err;
            EXPECT_EQ(folder.read("OUT"), folder.read(file));
            fs::remove(folder.file("OUT"));
        }
    ASSERT_EQ(folder.run({"--convert", "DEMO-DISK.IMG", "CONVERTED.HFE"}).status, 0);
    EXPECT_EQ(sectors_of(folder, "CONVERTED.HFE"), sectors_of(folder, "DEMO-DISK.IMG"));
    ASSERT_EQ(folder.run({"--convert", "CONVERTED.HFE", "BACK.IMG"}).status, 0);
    EXPECT_EQ(folder.read("BACK.IMG"), folder.read("DEMO-DISK.IMG"));
}

// The examples on one image: their default names, a new disk's name, places that count as the
// directory was, a rename, a replacement, an empty HFE disk.
TEST(DiskCommands, ImagesChangeAsAsked) {
    ProgramFolder folder;
    write_examples(folder);
    ProgramResult result = folder.run(
        {"--put", "disk.img", "DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE:effects 1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "DEMO.FZF -> disk.img:DEMO (Full, 122 blocks)\n"
                          "BANK.FZB -> disk.img:ORGAN+PERC (Bank, 29 blocks)\n"
                          "VOICE.FZV -> disk.img:CHOIR AAH (Voice, 16 blocks)\n"
                          "EFFECT.FZE -> disk.img:EFFECTS 1 (Effect, 1 block)\n"
                          "disk.img: 4 files, 1106 free sectors.\n");
    // The third file named twice, and the fourth by the place it had.
    result =
        folder.run({"--delete", "disk.img:2", "disk.img:choir aah", "disk.img:3", "disk.img:4"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "disk.img:ORGAN+PERC deleted\n"
                          "disk.img:CHOIR AAH deleted\n"
                          "disk.img:EFFECTS 1 deleted\n"
                          "disk.img: 1 file, 1155 free sectors.\n");
    result = folder.run({"--rename", "disk.img:DEMO", "demo 2"});
    EXPECT_EQ(result.out, "disk.img:DEMO renamed DEMO 2\n");
    result = folder.run({"--put", "disk.img", "VOICE.FZV:DEMO 2", "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(folder.run({"-L", "disk.img"}).status, 0);
    EXPECT_NE(folder.read("disk.fzl")
                  .find("Disk: DISK\n\n  N  Name          Type      Blocks\n"
                        "  1  DEMO 2        Voice       16\n\n"
                        "1 file, 1261 free sectors.\n"),
              std::string::npos)
        << folder.read("disk.fzl");
    result = folder.run({"--put", "NEW.HFE", "BANK.FZB", "--disk-name=strings"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(folder.run({"-L", "NEW.HFE"}).status, 0);
    EXPECT_NE(folder.read("NEW.fzl").find("Disk: STRINGS\n"), std::string::npos);
    result = folder.run({"--format", "EMPTY.HFE", "Blank"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "EMPTY.HFE: an empty disk named BLANK, 1278 free sectors.\n");
    FzDisk disk;
    ASSERT_EQ(open_disk_image(folder.file("EMPTY.HFE"), disk).kind, DiskError::None);
    EXPECT_EQ(disk.form, DiskImageForm::Hfe);
    EXPECT_EQ(disk.name, "BLANK");
    EXPECT_TRUE(disk.files.empty());
}

// What is refused ends with status 1 and its reason, and changes no file.
TEST(DiskCommands, ARefusalLeavesEveryFileAsItWas) {
    ProgramFolder folder;
    write_examples(folder);
    write_bytes(folder.file("NOTES.TXT"), std::vector<uint8_t>(2048, 'x'));
    std::vector<uint8_t> odd = example_bytes("VOICE.FZV");
    memcpy(odd.data() + 0xB2, "odd~name    ", 12); // the voice's name
    write_bytes(folder.file("ODD.FZV"), odd);
    const std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    write_bytes(folder.file("DISK.IMG"), raw);
    const int bankHead = raw[1024 + 16 + 14] | raw[1024 + 16 + 15] << 8;
    write_bytes(folder.file("DAMAGED.HFE"), hfe_image(raw, {bankHead + 2}));
    // BANK and ten times DEMO: 18 sectors left.
    ASSERT_EQ(folder
                  .run({"--put", "FULL.IMG", "BANK.FZB", "DEMO.FZF:A", "DEMO.FZF:B", "DEMO.FZF:C",
                        "DEMO.FZF:D", "DEMO.FZF:E", "DEMO.FZF:F", "DEMO.FZF:G", "DEMO.FZF:H",
                        "DEMO.FZF:I", "DEMO.FZF:J"})
                  .status,
              0);
    const std::string unreadable = std::to_string(bankHead + 2);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--put", "DISK.IMG", "BANK.FZB:bank"},
         "BANK.FZB: the disk holds a file named BANK already; --force replaces it; nothing "
         "written"},
        {{"--put", "DAMAGED.HFE", "VOICE.FZV"},
         "DAMAGED.HFE is damaged and stays as it is: sector " + unreadable + " is unreadable"},
        {{"--put", "FULL.IMG", "VOICE.FZV", "DEMO.FZF:K"},
         "DEMO.FZF: does not fit: it needs 123 sectors (122 blocks and its head), the disk has "
         "1 free; nothing written"},
        {{"--put", "DISK.IMG", "VOICE.FZV", "NONE.FZB"},
         "NONE.FZB cannot be opened (No such file or directory); nothing written"},
        {{"--put", "DISK.IMG", "NOTES.TXT"}, "NOTES.TXT has no header, and its name gives no kind"},
        {{"--put", "DISK.IMG", "VOICE.FZV:A~B"}, "its name \"A~B\" holds '~'"},
        {{"--put", "DISK.IMG", "ODD.FZV"},
         "ODD.FZV: its default name \"ODD~NAME\" holds '~', which the sampler's names do not "
         "use; give one as ODD.FZV:NAME; nothing written"},
        {{"--put", "DISK.IMG", "VOICE.FZV", "--disk-name", "X"},
         "DISK.IMG exists: --disk-name names a new disk"},
        {{"--delete", "DISK.IMG:NONE"}, "DISK.IMG: the disk holds no file NONE; nothing deleted"},
        {{"--delete", "DISK.IMG:1", "DAMAGED.HFE:1"}, "DAMAGED.HFE is damaged"},
        {{"--delete", "DISK.IMG"}, "DISK.IMG: name a file of a disk image"},
        {{"--rename", "DISK.IMG:BANK", "voice"},
         "DISK.IMG: the disk holds a file named VOICE already; --force replaces it; nothing "
         "renamed"},
        {{"--rename", "DISK.IMG:BANK", "A NAME TOO LONG"}, "is longer than 12 characters"},
        {{"--extract", "DISK.IMG:BANK", "DEMO.FZF"},
         "DEMO.FZF exists already; --force replaces it"},
        {{"--extract", "DISK.IMG:1", "DISK.IMG", "--force"}, "DISK.IMG is the disk image itself"},
        {{"--format", "DISK.IMG"},
         "DISK.IMG exists already; --force replaces it with an empty disk"},
        {{"--convert", "DISK.IMG", "DAMAGED.HFE"},
         "DAMAGED.HFE exists already; --force replaces it"},
        {{"--convert", "DAMAGED.HFE", "NEW.IMG"},
         "DAMAGED.HFE has 1 unreadable sector, which NEW.IMG would hold as zeros; --force converts "
         "it so"},
        {{"--put", "DISK.IMG:BANK", "VOICE.FZV"},
         "DISK.IMG:BANK names no disk image: the image's name ends in .IMG or .HFE"},
        {{"--convert", "DISK.IMG", "DEMO.FZF", "--force"}, "DEMO.FZF names no disk image"},
        {{"--put", "DISK.IMG"},
         "usage: sonavel --put DISK.IMG FILE[:NAME]... [--disk-name NAME] "
         "[--force]"},
        {{"--delete", "DISK.IMG:1", "--force"}, "--force does not go with --delete"},
        {{"--extract", "DISK.IMG:1", "-L"}, "-L does not go with --extract"},
        {{"--rename", "DISK.IMG:1", "--convert", "A", "B"},
         "--rename and --convert select two commands; give one"},
    };
    const std::vector<std::string> files = {"DISK.IMG", "DAMAGED.HFE", "FULL.IMG", "DEMO.FZF"};
    std::vector<std::string> before;
    for (const std::string& file : files) before.push_back(folder.read(file));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ProgramResult result = folder.run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("sonavel: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(folder.read(files[i]) == before[i]);
        EXPECT_FALSE(folder.exists("NEW.IMG"));
        EXPECT_FALSE(folder.exists("CONVERTED.HFE"));
    }
    // What --force lets through.
    const ProgramResult converted = folder.run({"--convert", "DAMAGED.HFE", "NEW.IMG", "--force"});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out, "DAMAGED.HFE -> NEW.IMG\n"
                             "NEW.IMG: the 1 unreadable sectors of DAMAGED.HFE hold zeros\n");
}

// Two files of one name: the name refuses and points to their places; exported, each goes to a
// folder of its own.
TEST(DiskCommands, FilesOfOneNameArePickedByTheirPlaces) {
    ProgramFolder folder;
    std::vector<uint8_t> raw =
        make_disk_image("TWINS", example_disk_files(false), HeadConvention::HeadFirst);
    memcpy(raw.data() + 1024 + 16, "DEMO        ", 12); // BANK named as DEMO
    write_bytes(folder.file("TWINS.IMG"), raw);
    const std::string refusal =
        "TWINS.IMG: 2 files are named DEMO; name one by its place: TWINS.IMG:1 or TWINS.IMG:2";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--extract", "TWINS.IMG:DEMO"},
          {"-X", "TWINS.IMG:demo"},
          {"--delete", "TWINS.IMG:DEMO"}}) {
        const ProgramResult result = folder.run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(refusal), std::string::npos) << result.err;
    }
    ASSERT_EQ(folder.run({"-X", "TWINS.IMG:1"}).status, 0);
    ASSERT_EQ(folder.run({"-X", "TWINS.IMG:2"}).status, 0);
    EXPECT_TRUE(fs::is_directory(folder.file("DEMO-1-samples")));
    EXPECT_TRUE(fs::is_directory(folder.file("DEMO-2-samples")));
    EXPECT_FALSE(fs::exists(folder.file("DEMO-samples")));
    ASSERT_EQ(folder.run({"--extract", "TWINS.IMG:2"}).status, 0);
    EXPECT_EQ(folder.read("DEMO-2.FZB"),
              read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/BANK.FZB"));
}

// A file whose head counts its blocks but whose content ends among its sample blocks loads,
// exports and extracts as a dump file cut there: the missing blocks told, silence in their place,
// status 2.
TEST(DiskCommands, AFileCutAmongItsSampleBlocksReadsAsACutDumpFile) {
    ProgramFolder folder;
    std::vector<uint8_t> raw =
        make_disk_image("CUT", example_disk_files(false), HeadConvention::HeadFirst);
    const int demoHead = raw[1024 + 14] | raw[1024 + 15] << 8;
    const int last = demoHead + 100; // 100 of its 122 blocks
    raw[size_t(demoHead) * 1024 + 2] = uint8_t(last);
    raw[size_t(demoHead) * 1024 + 3] = uint8_t(last >> 8);
    write_bytes(folder.file("CUT.IMG"), raw);

    const ProgramResult extracted = folder.run({"--extract", "CUT.IMG:DEMO"});
    EXPECT_EQ(extracted.status, 2);
    EXPECT_EQ(extracted.err,
              "sonavel: CUT.IMG:DEMO lacks 22 sample blocks: DEMO.FZF holds silence in their "
              "place\n");
    const std::string demo = read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF");
    const std::string out = folder.read("DEMO.FZF");
    ASSERT_EQ(out.size(), demo.size());
    EXPECT_EQ(out.substr(0, 100 * 1024), demo.substr(0, 100 * 1024));
    EXPECT_EQ(out.substr(100 * 1024), std::string(22 * 1024, '\0'));

    const ProgramResult exported = folder.run({"-X", "CUT.IMG:DEMO"});
    EXPECT_EQ(exported.status, 2) << exported.err;
    EXPECT_NE(exported.out.find("is incomplete"), std::string::npos) << exported.out;

    const ProgramResult shown = folder.run({"CUT.IMG:DEMO"}, "Space Space Esc y");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.shown("22 sample blocks are missing at the end of the input file."));
}

TEST(DiskCommands, ADamagedDiskListsWhatItCanRead) {
    ProgramFolder folder;
    std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    raw[1024 + 14] = 0xFF; // DEMO's head far off the disk
    raw[1024 + 15] = 0x7F;
    write_bytes(folder.file("OFF.IMG"), raw);
    ASSERT_EQ(folder.run({"-L", "OFF.IMG"}).status, 0);
    EXPECT_NE(folder.read("OFF.fzl").find(
                  "  1  DEMO          Full         0  damaged: directory entry 1 points outside "
                  "the disk\n"
                  "  2  BANK          Bank        29\n"),
              std::string::npos)
        << folder.read("OFF.fzl");
    EXPECT_NE(folder.read("OFF.fzl").find("1 file is damaged and cannot be read.\n"),
              std::string::npos);
    ASSERT_EQ(folder.run({"-L", "OFF.IMG:BANK"}).status, 0);
    EXPECT_EQ(folder.run({"--extract", "OFF.IMG:VOICE"}).status, 0);
    EXPECT_EQ(folder.read("VOICE.FZV"),
              read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/VOICE.FZV"));
    const ProgramResult menu = folder.run({"OFF.IMG"}, "Esc Esc");
    EXPECT_TRUE(menu.shown("DEMO          Full         0  damaged"));
}

// fz-disk-maker keeps its options: heads in the other convention, the sampler's form, spoilt
// CRCs.
TEST(DiskCommands, TheDiskMakerWritesBothConventions) {
    ProgramFolder folder;
    write_examples(folder);
    const std::string maker = std::string(SONAVEL_BUILD_DIR) + "/fz-disk-maker";
    const std::string dir = folder.path() + "/";
    ASSERT_EQ(system((maker + " -content-only -headless -damage 40 " + dir + "MADE.HFE " + dir +
                      "BANK.FZB " + dir + "VOICE.FZV")
                         .c_str()),
              0);
    FzDisk disk;
    ASSERT_EQ(open_disk_image(folder.file("MADE.HFE"), disk).kind, DiskError::None);
    EXPECT_EQ(disk.name, "MADE");
    ASSERT_EQ(disk.files.size(), 2u);
    EXPECT_EQ(disk.files[0].name, "BANK");
    EXPECT_EQ(std::vector<int>(disk.files[0].headCounters, disk.files[0].headCounters + 3),
              (std::vector<int>{3, 1, 27}));
    const uint8_t* head = disk.sectors.data() + size_t(disk.files[0].headSector) * 1024;
    EXPECT_EQ(head[0] | head[1] << 8, disk.files[0].headSector + 1);
    EXPECT_EQ(disk.unreadable, std::vector<int>{40});
    ASSERT_EQ(folder.run({"-LOUT", "MADE.HFE:BANK"}).status, 0);
    ASSERT_EQ(folder.run({"-LFILE", "BANK.FZB"}).status, 0);
    EXPECT_EQ(listing_pages(folder.read("OUT.fzl")), listing_pages(folder.read("FILE.fzl")));
}

} // namespace

} // namespace sonavel
