// Files of disk images and headless dumps export, list, map and show as JSON exactly as the same
// dumps do as files; their output is named after the file on the disk, beside the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "disk/disk_fixtures.h"
#include "disk/disk_format.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

using FolderFiles = std::map<std::string, std::string>;

// Every file of a folder by name, with its bytes.
FolderFiles folder_files(const std::string& path) {
    FolderFiles files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        files[entry.path().filename().string()] = read_file_text(entry.path().string());
    return files;
}

// The examples as files and, in the folder "disks", on a raw image by the one writer and on an
// HFE by the other, headless as the sampler writes them.
void write_inputs(const ProgramFolder& folder) {
    fs::create_directory(folder.file("disks"));
    write_example_disks(folder.file("disks/DISK.IMG"), folder.file("disks/DISK.HFE"));
    for (const char* name : exampleNames) write_bytes(folder.file(name), example_bytes(name));
}

// The examples that hold samples: DEMO, BANK and VOICE, the first three files of the disks.
constexpr int SoundingExamples = 3;

std::string base_of(const std::string& name) {
    return name.substr(0, name.find('.'));
}

TEST(DiskExport, FilesOfImagesAndHeadlessDumpsExportAsTheDumpFilesDo) {
    ProgramFolder folder;
    write_inputs(folder);
    fs::create_directory(folder.file("headless"));
    for (int i = 0; i < SoundingExamples; ++i) {
        const std::string name = exampleNames[i], base = base_of(name);
        SCOPED_TRACE(name);
        ASSERT_EQ(folder.run({"-X", name}).status, 0);
        const FolderFiles expected = folder_files(folder.file(base + "-samples"));
        ASSERT_GE(expected.size(), 2u);
        write_bytes(folder.file("headless/" + name), headless_copy(example_bytes(name), false));
        // The default folders: beside the image, named after the file on the disk.
        for (const std::string& input :
             {"disks/DISK.IMG:" + base, "disks/disk.hfe:" + std::to_string(i + 1),
              "headless/" + name}) {
            SCOPED_TRACE(input);
            const ProgramResult result = folder.run({"-X", input});
            EXPECT_EQ(result.status, 0) << result.err;
            const std::string where = input.substr(0, input.find('/') + 1) + base + "-samples";
            EXPECT_EQ(folder_files(folder.file(where)), expected) << where;
            fs::remove_all(folder.file(where));
        }
    }
}

TEST(DiskExport, TheXOfThePromptExportsTheFileChosenFromTheMenu) {
    ProgramFolder folder;
    write_inputs(folder);
    ASSERT_EQ(folder.run({"-X", "BANK.FZB"}).status, 0);
    const ProgramResult result =
        folder.run({"disks/DISK.HFE"}, "Down Enter Space x Enter Space Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown(" Folder? disks/BANK-samples")) << result.err;
    EXPECT_TRUE(result.shown("to disks/BANK-samples."));
    EXPECT_EQ(folder_files(folder.file("disks/BANK-samples")),
              folder_files(folder.file("BANK-samples")));
}

TEST(DiskExport, ListingsMapsAndDocumentsOfDiskFilesAreNamedAfterThem) {
    ProgramFolder folder;
    write_inputs(folder);
    // -L alone: the listing beside the image, after the file's name on the disk.
    ASSERT_EQ(folder.run({"-L", "disks/DISK.IMG:2"}).status, 0);
    EXPECT_TRUE(folder.exists("disks/BANK.fzl"));
    EXPECT_FALSE(folder.exists("disks/DISK.fzl"));
    EXPECT_NE(folder.read("disks/BANK.fzl").find("Output file: DISKS/BANK.FZL\n"),
              std::string::npos);

    ASSERT_EQ(folder.run({"--map", "DEMO.FZF"}).status, 0);
    const ProgramResult map = folder.run({"--map", "disks/DISK.HFE:demo"});
    EXPECT_EQ(map.status, 0) << map.err;
    EXPECT_EQ(folder.read("disks/DEMO.svg"), folder.read("DEMO.svg"));

    // The document shows the first block as stored: the HFE's files are in the sampler's form.
    fs::create_directory(folder.file("sampler"));
    for (int i = 0; i < 4; ++i) {
        const std::string name = exampleNames[i];
        write_bytes(folder.file("sampler/" + name), sampler_form(example_bytes(name)));
        for (const auto& [disk, file] :
             {std::pair{"DISK.IMG", name}, {"DISK.HFE", "sampler/" + name}}) {
            const std::string expected = folder.run({"--json", file}).out;
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_EQ(
                folder.run({"--json", "disks/" + std::string(disk) + ":" + base_of(name)}).out,
                expected)
                << disk << " " << name;
        }
    }

    const struct {
        std::vector<std::string> args;
        std::string error;
    } refusals[] = {
        {{"--json", "disks/DISK.IMG"},
         "disks/DISK.IMG is a whole disk: name one of its files as disks/DISK.IMG:NAME or "
         "disks/DISK.IMG:N"},
        {{"--apply", "doc.json", "disks/DISK.IMG:BANK"},
         "disks/DISK.IMG:BANK: --apply writes dump files, not disk images"},
        {{"--map", "disks/DISK.IMG:VOICE"}, "disks/DISK.IMG:VOICE holds no banks"},
        {{"-X", "disks/DISK.IMG"}, "disks/DISK.IMG is a whole disk"},
        {{"-X", "disks/DISK.IMG:NONE"}, "disks/DISK.IMG: the disk holds no file NONE."},
    };
    for (const auto& refusal : refusals) {
        const ProgramResult result = folder.run(refusal.args);
        EXPECT_EQ(result.status, 1) << refusal.error;
        EXPECT_NE(result.err.find(refusal.error), std::string::npos) << result.err;
    }
}

} // namespace

} // namespace sonavel
