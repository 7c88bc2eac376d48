// The whole loop a user makes with the real program: edit, save, load the saved file and list it.
#include <string>

#include <gtest/gtest.h>

#include "data/dump_maker.h"
#include "shell/program_run.h"

namespace {

constexpr const char* BankDumpDescription = R"(
    kind bank
    voices 3
    pcm 70
    bank 1 areaCount=3 lowKey=36,48,60 origKey=42,54,66 highKey=47,59,71 maxT=127,127,127 minT=1,1,1 outputMask=1,2,4 voiceIndex=0,1,2 bankName="SPLITS"
    voice 1 waveStart=0 waveEnd=20000 soundMode=471 voiceName="PIANO" attack=100
    voice 2 waveStart=20000 waveEnd=40000 soundMode=471 voiceName="STRINGS" attack=90
    voice 3 waveStart=40000 waveEnd=60000 soundMode=471 voiceName="BASS" attack=80
)";

// The listing lines, without the ones that name the files.
std::string listing_body(const std::string& listing) {
    std::string body;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string line = listing.substr(start, end - start);
        if (line.find("SPLITS.") == std::string::npos && line.find("EDITED.") == std::string::npos)
            body += line + "\n";
        start = end + 1;
    }
    return body;
}

TEST(EditSaveReloadTest, AnEditedVelocityLimitIsSavedAndListedWithEverythingElseUnchanged) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump(BankDumpDescription, folder.file("SPLITS.FZB")), "");
    // Through the bank page: Bank Edit, MaxT of area 2 to 100; save as EDITED; leave.
    ProgramResult edited = folder.run({"SPLITS.FZB"}, "Space m H 2 Enter \"100\" Enter Esc "
                                                      "s \"EDITED\" Enter Esc y");
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    ASSERT_TRUE(folder.exists("EDITED.FZB"));

    // Byte for byte the input file, parameter and PCM blocks, but for the one limit.
    std::string original = folder.read("SPLITS.FZB");
    std::string saved = folder.read("EDITED.FZB");
    ASSERT_EQ(saved.size(), original.size());
    std::string expected = original;
    expected[130 + 1] = 100;
    EXPECT_TRUE(saved == expected) << "the saved file differs beyond MaxT of area 2";

    ASSERT_EQ(folder.run({"-L", "SPLITS.FZB"}).status, 0);
    ASSERT_EQ(folder.run({"-L", "EDITED.FZB"}).status, 0);
    std::string before = listing_body(folder.read("SPLITS.fzl"));
    std::string after = listing_body(folder.read("EDITED.fzl"));
    // Area 2's line: MaxT is the first of its three-digit columns.
    size_t limit = before.find("   127  001  127", before.find("\n   02  02"));
    ASSERT_NE(limit, std::string::npos) << before;
    std::string want = before;
    want.replace(limit, 6, "   100");
    EXPECT_EQ(after, want);
}

} // namespace
