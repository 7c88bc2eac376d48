// A disk image changed by --put and killed at any moment holds either its old contents or the
// whole new image, raw and HFE alike; a signal that ends the program takes its temporary file
// along.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/dump_maker.h"
#include "proof/kill_points.h"
#include "shell/program_run.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

void write_text(const ProgramFolder& folder, const std::string& name, const std::string& bytes) {
    FILE* file = fopen(folder.file(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const bool whole = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ASSERT_TRUE(fclose(file) == 0 && whole);
}

// An image holding a small voice dump, and a full dump of 1,042 blocks to put on it.
struct Images {
    std::string old, fresh;
};

Images make_images(const ProgramFolder& folder, const std::string& image) {
    EXPECT_EQ(write_dump("kind full\nbanks 1\nvoices 1\npcm 1040\n", folder.file("BIG.FZF")), "");
    EXPECT_EQ(write_dump("kind voice\npcm 10\n", folder.file("SMALL.FZV")), "");
    EXPECT_EQ(folder.run({"--put", image, "SMALL.FZV"}).status, 0);
    Images images{folder.read(image), ""};
    EXPECT_EQ(folder.run({"--put", image, "BIG.FZF"}).status, 0);
    images.fresh = folder.read(image);
    EXPECT_NE(images.fresh, images.old);
    return images;
}

TEST(DiskWriteInterrupted, TheImageIsTheOldOneOrTheWholeNewOne) {
    for (const char* image : {"DISK.IMG", "DISK.HFE"}) {
        SCOPED_TRACE(image);
        ProgramFolder folder;
        const Images images = make_images(folder, image);
        constexpr int Points = 16;
        int killedDuring = 0;
        for (int point = 0; point <= Points; ++point) {
            SCOPED_TRACE(point);
            write_text(folder, image, images.old);
            const pid_t child = folder.start({"--put", image, "BIG.FZF"});
            ASSERT_GT(child, 0);
            killedDuring += kill_after(folder, child, images.fresh.size() * point / Points);
            const std::string now = folder.read(image);
            EXPECT_TRUE(now == images.old || now == images.fresh) << now.size() << " bytes";
            if (const fs::path temporary = temporary_file(folder); !temporary.empty())
                fs::remove(temporary);
        }
        // Some kill landed inside the write (how many depends on the machine's load).
        EXPECT_GT(killedDuring, 0);
        // A change after the killed ones writes the whole new image and leaves nothing behind.
        write_text(folder, image, images.old);
        ASSERT_EQ(folder.run({"--put", image, "BIG.FZF"}).status, 0);
        EXPECT_EQ(folder.read(image), images.fresh);
        EXPECT_TRUE(temporary_file(folder).empty());
    }
}

TEST(DiskWriteInterrupted, ASignalThatEndsTheProgramTakesTheTemporaryFileAlong) {
    ProgramFolder folder;
    const Images images = make_images(folder, "DISK.HFE");
    bool during = false;
    for (int attempt = 0; attempt < 50 && !during; ++attempt) {
        write_text(folder, "DISK.HFE", images.old);
        const pid_t child = folder.start({"--put", "DISK.HFE", "BIG.FZF"});
        ASSERT_GT(child, 0);
        int status = 0;
        // Sent once the temporary file holds data, as in the save's test: the instant between
        // the file's creation and its note for removal is not covered.
        const bool sent = kill_after(folder, child, 1024, SIGTERM, &status);
        const std::string now = folder.read("DISK.HFE");
        EXPECT_TRUE(now == images.old || now == images.fresh) << now.size() << " bytes";
        EXPECT_TRUE(temporary_file(folder).empty());
        // A signal sent once the new image had its name came after the write.
        during = sent && now == images.old;
        if (during) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        }
    }
    EXPECT_TRUE(during) << "no signal came during the write";
}

} // namespace

} // namespace sonavel
