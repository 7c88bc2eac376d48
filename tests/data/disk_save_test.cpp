// The save dialog's DISK.IMG:NAME: back into the image a file came from (checked against a disk
// another program wrote), into another image as --put puts the same dump, and the refusals that
// leave an image as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "core/file_conditions.h"
#include "data/disk_dump.h"
#include "data/dump_file.h"
#include "data/dump_saver.h"
#include "data/parameter_image.h"
#include "disk/disk_image.h"
#include "diskcmd/disk_edit_commands.h"
#include "input/batch_session.h"
#include "session/shell_state.h"
#include "session/view_state.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

const std::string PeerDisk =
    std::string(SONAVEL_SOURCE_DIR) + "/tests/disk/fixtures/peer-disks/demo.img";

std::vector<uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the peer's disk that may be written.
void copy_peer_disk(const fs::path& to) {
    fs::copy_file(PeerDisk, to);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
}

ino_t inode_of(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every file of an image: its name, type and content.
struct ImageFile {
    std::string name;
    int type;
    std::vector<uint8_t> content;
    bool operator==(const ImageFile&) const = default;
};

void PrintTo(const ImageFile& file, std::ostream* out) {
    *out << file.name << " (type " << file.type << ", " << file.content.size() << " bytes)";
}

std::vector<ImageFile> image_files(const fs::path& path) {
    FzDisk disk;
    EXPECT_EQ(open_disk_image(path, disk).kind, DiskError::None) << path;
    std::vector<ImageFile> files;
    for (const DiskFile& file : disk.files) {
        files.push_back({file.name, file.type, {}});
        EXPECT_EQ(read_file_content(disk, file, &files.back().content).kind, DiskError::None);
    }
    return files;
}

// Names are given as the user types them, in the folder the program runs in.
struct DiskSave : BatchSession {
    std::optional<ScratchFolder> folder;
    fs::path before;

    void SetUp() override {
        before = fs::current_path();
        fs::current_path(folder.emplace("sonavel-disk-save").path());
        shellState = ShellState{};
        viewState = ViewState{};
        diskDump = DiskDump{};
    }

    void TearDown() override {
        BatchSession::TearDown();
        fs::current_path(before);
        folder.reset();
    }

    // Loads file index of the image as the disk input does.
    void load_from_image(const fs::path& image, size_t index, char kindLetter) {
        FzDisk disk;
        ASSERT_EQ(open_disk_image(image, disk).kind, DiskError::None) << image;
        ASSERT_LT(index, disk.files.size());
        start("");
        clear_parameter_image();
        shellState.inputFileName = image.filename().string() + ":" + disk.files[index].name;
        ASSERT_TRUE(load_disk_dump(disk, disk.files[index], shellState.inputFileName));
        viewState.kindLetter = kindLetter;
    }

    // Loads a dump made from description as the input file IN with extension.
    void load_made(const std::string& description, const std::string& extension, char kindLetter) {
        const fs::path input = "IN" + extension;
        ASSERT_EQ(write_dump(description, input.string()), "");
        shellState.inputFileName = input.string();
        start("");
        clear_parameter_image();
        ASSERT_TRUE(load_dump_file(input.c_str()));
        viewState.kindLetter = kindLetter;
    }

    // Saves with the keys of script at the dialog and after it (a key closes the notice of a save
    // at once).
    bool save_with(const std::string& script) {
        start(script);
        return save_dump_file();
    }
    bool save_as(const std::string& typed, const std::string& script = "Esc") {
        return save_with("\"" + typed + "\" Enter " + script);
    }
};

// The file is offered as DEMO.IMG:NAME; Enter and "y" put it back over itself. The image another
// program wrote keeps both files as they were, the saved one too (nothing was edited) but for the
// count of its sample blocks at 1012, which that program leaves 0 and the sampler's saves hold.
TEST_F(DiskSave, EnterSavesAFileBackIntoItsImageAfterAsking) {
    const fs::path image = "DEMO.IMG";
    copy_peer_disk(image);
    const std::vector<ImageFile> before = image_files(image);
    ASSERT_EQ(before.size(), 2u);
    const uint8_t SampleBlocks[] = {122 - 5, 16 - 1}; // the full dump's and the voice dump's
    std::vector<ImageFile> expected = before;
    for (size_t index = 0; index < before.size(); ++index) {
        SCOPED_TRACE(before[index].name);
        load_from_image(image, index, index == 0 ? 'P' : 'V');
        const std::vector<uint8_t> bytes = file_bytes(image);
        EXPECT_FALSE(save_with("Enter n"));
        EXPECT_TRUE(shown("Output Filename? DEMO.IMG:" + before[index].name));
        EXPECT_TRUE(shown("The disk holds a file named " + before[index].name + "."));
        EXPECT_EQ(file_bytes(image), bytes) << "refused: the image as it was";
        const ino_t replaced = inode_of(image);
        EXPECT_TRUE(save_with("Enter y Esc"));
        EXPECT_NE(inode_of(image), replaced) << "written through a new file";
        expected[index].content[1012] = SampleBlocks[index];
        EXPECT_EQ(image_files(image), expected);
    }
}

// Into a new raw or HFE image, one that exists, and under the default name when the image alone
// is named: the image is the one --put makes of the same dump saved as a file.
TEST_F(DiskSave, ADumpGoesIntoAnImageAsPutPutsIt) {
    const struct {
        const char* typed;
        const char* image;
        const char* put; // the name --put gives, after the ':'
    } cases[] = {
        {"NEW.IMG:my bank", "NEW.IMG", ":MY BANK"},
        {"NEW.HFE:SECOND", "NEW.HFE", ":SECOND"},
        {"DEMO.IMG:EXTRA", "DEMO.IMG", ":EXTRA"},
        {"DEMO.IMG", "DEMO.IMG", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The reference image, of the same name (a new disk is named after its file), in ref/.
        const fs::path reference = fs::path("ref") / c.image;
        for (const std::string& entry : folder->entries()) fs::remove_all(entry);
        fs::create_directories("ref");
        copy_peer_disk("DEMO.IMG");
        copy_peer_disk("ref/DEMO.IMG");
        load_made("kind bank\nvoices 9\npcm 116\nbank 1 areaCount=2 bankName=\"STRINGS\"\n", ".FZB",
                  'B');
        bank_record(1)->maxT[0] = 99; // an edit: the image carries it
        ASSERT_TRUE(save_as("SAVED"));
        ASSERT_TRUE(save_as(c.typed));
        FILE* told = tmpfile(); // what --put tells
        ASSERT_NE(told, nullptr);
        const DiskCommandRun run{told, told, nullptr, false, "", false};
        EXPECT_EQ(put_files(run, reference.string(), {"SAVED.FZB" + std::string(c.put)}), 0);
        EXPECT_EQ(fclose(told), 0);
        EXPECT_EQ(file_bytes(c.image), file_bytes(reference));
    }
}

// Each refusal says why and leaves the image as it was; a new image is not made.
TEST_F(DiskSave, RefusalsLeaveTheImageAsItWas) {
    copy_peer_disk("DEMO.IMG");
    std::vector<uint8_t> damaged = file_bytes(PeerDisk);
    damaged[128] &= 0xFB; // sector 2, file 1's head, marked free
    std::ofstream("DAMAGED.IMG", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    std::ofstream("TEXT.IMG") << "not a disk\n";
    const char* const Images[] = {"DEMO.IMG", "DAMAGED.IMG", "TEXT.IMG"};
    const struct {
        const char* description;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"kind voice\npcm 10\n", "DEMO.IMG:BAD~NAME", "holds '~'"},
        {"kind voice\npcm 10\n", "DAMAGED.IMG:X", "is damaged and stays as it is"},
        {"kind voice\npcm 10\n", "TEXT.IMG:X", "not an FZ disk image"},
        {"kind full\nbanks 1\nvoices 1\npcm 1300\n", "NEW.IMG:BIG", "does not fit"},
        {"kind full\nbanks 1\nvoices 1\npcm 1300\n", "DEMO.IMG:BIG", "does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool full = std::string(c.description).starts_with("kind full");
        load_made(c.description, full ? ".FZF" : ".FZV", full ? 'P' : 'V');
        const std::vector<std::string> entries = folder->entries();
        std::vector<std::vector<uint8_t>> images;
        for (const char* name : Images) images.push_back(file_bytes(name));
        EXPECT_FALSE(save_as(c.typed, "Esc"));
        EXPECT_TRUE(shown(c.shown));
        EXPECT_TRUE(shown("nothing written."));
        EXPECT_EQ(folder->entries(), entries);
        for (size_t i = 0; i < std::size(Images); ++i)
            EXPECT_EQ(file_bytes(Images[i]), images[i]) << Images[i];
    }
}

} // namespace

} // namespace sonavel
