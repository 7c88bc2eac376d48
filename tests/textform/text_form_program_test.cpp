// The text-form commands of the real program: round trips exact to the byte for every kind of
// dump, the document checked by JSON readers of other makers, refusals that write nothing, and the
// differences an edit made through the menus leaves.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Sonavel = SONAVEL_BIN;
const std::string Schema = std::string(SONAVEL_SOURCE_DIR) + "/docs/sonavel-parameters.schema.json";

// Runs a shell command in the folder; its exit status.
int shell(const ProgramFolder& folder, const std::string& command) {
    const int status = std::system(("cd '" + folder.path() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status of Debian's JSON Schema validator (python3-jsonschema) on a document in the
// folder: 0 when it fits the project's schema.
int schema_check(const ProgramFolder& folder, const std::string& document) {
    return shell(folder, "/usr/bin/python3 -c 'import json,sys,jsonschema; "
                         "jsonschema.Draft202012Validator(json.load(open(sys.argv[1])))"
                         ".validate(json.load(open(sys.argv[2])))' '" +
                             Schema + "' '" + document + "'");
}

// No file named FZ... is left: the temporary files of the replacing writes.
void expect_no_temporary_file(const ProgramFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string().rfind("FZ", 0), 0u) << entry.path();
}

// Every kind, with names, padding and header bytes the sampler would not write.
struct DumpCase {
    const char* name;
    std::string description; // or the name of an example dump
    bool example = false;
};

const DumpCase dumpCases[] = {
    {"full example", "DEMO.FZF", true},
    {"bank example", "BANK.FZB", true},
    {"voice example", "VOICE.FZV", true},
    {"effect example", "EFFECT.FZE", true},
    {"a full dump of five voices, the last voice block half empty",
     "kind full\nbanks 2\nvoices 5\npcm 3\nbank 1 areaCount=70 highKey=200,127 bankName=\"A\"\n"
     "voice 5 voiceName=\"FIVE\" loopStart=0xFF123456 loopEnd=0xFFFFFFFF lfoWave=0xFF\n"},
    {"damaged but loadable: odd bytes in names, padding and the header",
     "kind bank\nvoices 2\npcm 2\nbank 1 voiceIndex=0x0102\n"
     "bytes 642 0,0x81,0xFF,10,34,92,0x7F,9,1,0xC3,0x20,0\n"  // bank name
     "bytes 654 1,2,3,4\nbytes 1020 0xEE\n"                   // bank padding
     "bytes 1202 0x80,0x22,0x5C,0x0D\nbytes 1214 0xAA,0x55\n" // voice 1 name, its padding
     "bytes 1009 7\nbytes 1014 0x34,0x12\n"},                 // the header's unused bytes
    {"a header kind of its own, loaded as one block", "kind 7\nbytes 0 1,2,3\nbytes 1023 9\n"},
};

// Writes the case's dump into the folder as INPUT.FZ?; its file name.
std::string put_dump(const ProgramFolder& folder, const DumpCase& c) {
    if (c.example) {
        std::filesystem::copy_file(std::string(SONAVEL_SOURCE_DIR) + "/examples/" + c.description,
                                   folder.file(c.description));
        return c.description;
    }
    EXPECT_EQ(write_dump(c.description, folder.file("INPUT.FZX")), "");
    return "INPUT.FZX";
}

TEST(TextFormProgram, DumpToJsonToDumpIsExactAndTheDocumentReadsAgainTheSame) {
    for (const DumpCase& c : dumpCases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const std::string dump = put_dump(folder, c);
        ProgramResult json = folder.run({"--json", dump});
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(folder.run({"--json=DOC.json", dump}).status, 0);
        EXPECT_EQ(folder.read("DOC.json"), json.out);

        ProgramResult applied = folder.run({"--apply", "DOC.json", dump, "--output", "NEW.FZX"});
        ASSERT_EQ(applied.status, 0) << applied.err;
        EXPECT_TRUE(folder.read("NEW.FZX") == folder.read(dump)) << "the dump came back changed";
        EXPECT_EQ(folder.run({"--json", "NEW.FZX"}).out, json.out);

        // Readers of other makers: jq, Python's json module, and the schema.
        EXPECT_EQ(shell(folder, "jq -e '.format == \"sonavel-parameters\"' DOC.json >/dev/null"),
                  0);
        EXPECT_EQ(shell(folder, "python3 -m json.tool DOC.json >/dev/null"), 0);
        EXPECT_EQ(schema_check(folder, "DOC.json"), 0);
    }
}

// The golden document of a dump whose signed fields are all below zero, made once from
// fixtures/negative_fields.txt: the program writes it as it was, it fits the schema (which bounds
// every signed field below 128, 32768 or 2^31), jq reads the negative values of each width from
// it, and applied to the dump it gives the same bytes back.
TEST(TextFormProgram, NegativeFieldsMatchTheGoldenDocumentAndTheSchema) {
    const std::string source = SONAVEL_SOURCE_DIR "/tests/textform/";
    const std::string golden = read_file_text(source + "golden/negative_fields.json");
    ASSERT_FALSE(golden.empty());
    ProgramFolder folder;
    ASSERT_EQ(
        write_dump(read_file_text(source + "fixtures/negative_fields.txt"), folder.file("NEG.FZF")),
        "");
    ProgramResult json = folder.run({"--json", "NEG.FZF"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, golden);

    std::filesystem::copy_file(source + "golden/negative_fields.json", folder.file("GOLDEN.json"));
    EXPECT_EQ(schema_check(folder, "GOLDEN.json"), 0);
    EXPECT_EQ(shell(folder, "jq -e '.effect.bendRange == -12 and .effect.aftertouch.lfoOsc == -64 "
                            "and .voices[0].attack == -100 and .voices[0].resonance == -128 and "
                            ".voices[0].pitch == -1200 and .voices[0].loops[1].cross == -32768 and "
                            ".voices[0].waveEnd == -2147483648 and "
                            ".voices[0].dcfEnvelope.rates[7] == -128' GOLDEN.json >/dev/null"),
              0);
    ProgramResult applied =
        folder.run({"--apply", "GOLDEN.json", "NEG.FZF", "--output", "NEW.FZF"});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_TRUE(folder.read("NEW.FZF") == folder.read("NEG.FZF"));
}

TEST(TextFormProgram, EveryByteOfTheParameterBlocksComesBack) {
    // Random bytes everywhere but in the header, which the file needs to load.
    std::vector<uint8_t> file;
    ASSERT_EQ(make_dump("kind full\nbanks 3\nvoices 9\npcm 2\n", &file), "");
    std::mt19937 random(16);
    for (size_t i = 0; i < 6 * 1024; ++i)
        if (i < 1000 || i >= 1016) file[i] = uint8_t(random());
    ProgramFolder folder;
    FILE* out = fopen(folder.file("RANDOM.FZF").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fwrite(file.data(), 1, file.size(), out), file.size());
    ASSERT_EQ(fclose(out), 0);
    ASSERT_EQ(folder.run({"--json=DOC.json", "RANDOM.FZF"}).status, 0);
    ASSERT_EQ(folder.run({"--apply", "DOC.json", "RANDOM.FZF", "--output", "NEW.FZF"}).status, 0);
    EXPECT_TRUE(folder.read("NEW.FZF") == folder.read("RANDOM.FZF"));
}

TEST(TextFormProgram, AJqEditIsAppliedInPlaceWithTheSampleBlocksKept) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 70\nbank 1 areaCount=3 highKey=47,59,72\n",
                         folder.file("B.FZB")),
              "");
    const std::string before = folder.read("B.FZB");
    ASSERT_EQ(shell(folder, Sonavel +
                                " --json B.FZB | jq '.banks[0].areas[2].highKey = "
                                "{number: 74, note: \"D05\"} | .banks[].areas[].midiChannel "
                                "= 2' | " +
                                Sonavel + " --apply - B.FZB"),
              0);
    const std::string after = folder.read("B.FZB");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(2048), before.substr(2048)) << "sample blocks";
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 70\nbank 1 areaCount=3 highKey=47,59,72\n",
                         folder.file("OLD.FZB")),
              "");
    ProgramResult diff = folder.run({"--diff", "OLD.FZB", "B.FZB"});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out.substr(0, diff.out.find('\n') + 1), "bank 1 area 1 midiChannel: 0 -> 2\n");
    EXPECT_NE(diff.out.find("\nbank 1 area 3 highKey: C05 (72) -> D05 (74)\n"), std::string::npos)
        << diff.out;
    EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), 65);
}

TEST(TextFormProgram, ARefusedDocumentWritesNothing) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 2\n", folder.file("B.FZB")), "");
    ASSERT_EQ(folder.run({"--json=DOC.json", "B.FZB"}).status, 0);
    const std::string before = folder.read("B.FZB");
    // Each command makes BAD.json from DOC.json.
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"jq '.voices[0].attack = 128' DOC.json",
         ".voices[0].attack: expected an integer from -128 to 127, found 128"},
        {"sed 's/\"attack\": [-0-9]*/\"attack\": 1e999/' DOC.json",
         ".voices[0].attack: the number 1e999 is too large to read"},
        {"head -c 100000 /dev/zero | tr '\\0' '['",
         ".[0][0][0][0][0][0]: nested deeper than the 6 levels a document has"},
        {"sed 's/\"attack\": [-0-9]*/\"attack\": 99, \"attack\": 0/' DOC.json",
         ".voices[0].attack: the key \"attack\" is given twice in its object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(shell(folder, std::string(c.command) + " > BAD.json"), 0);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--apply", "BAD.json", "B.FZB"},
              {"--apply", "BAD.json", "B.FZB", "--output", "NEW.FZB"}}) {
            ProgramResult result = folder.run(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      std::string("sonavel: BAD.json: ") + c.message + "; nothing written\n");
        }
        EXPECT_TRUE(folder.read("B.FZB") == before);
        EXPECT_FALSE(folder.exists("NEW.FZB"));
        expect_no_temporary_file(folder);
    }
}

TEST(TextFormProgram, SampleBlocksThatEndEarlyAreRefused) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 5\ntruncate 5000\n", folder.file("B.FZB")), "");
    ASSERT_EQ(folder.run({"--json=DOC.json", "B.FZB"}).status, 0);
    ProgramResult result = folder.run({"--apply", "DOC.json", "B.FZB", "--output", "NEW.FZB"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("sample blocks end before"), std::string::npos) << result.err;
    EXPECT_FALSE(folder.exists("NEW.FZB"));
}

TEST(TextFormProgram, UnsuitableTargetsAreRefusedAndAnOldDocumentIsReplacedThroughItsLink) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 2\n", folder.file("B.FZB")), "");
    ASSERT_EQ(write_dump("kind voice\npcm 1\n", folder.file("OTHER.FZV")), "");
    ASSERT_EQ(folder.run({"--json=DOC.json", "B.FZB"}).status, 0);
    std::filesystem::create_directory(folder.file("sub"));
    const std::string dump = folder.read("B.FZB"), other = folder.read("OTHER.FZV");
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--json=B.FZB", "B.FZB"}, "sonavel: B.FZB is the dump itself; nothing written\n"},
        {{"--json=./B.FZB", "B.FZB"}, "sonavel: ./B.FZB is the dump itself; nothing written\n"},
        {{"--json=OTHER.FZV", "B.FZB"}, "sonavel: OTHER.FZV is a dump file; nothing written\n"},
        {{"--json=sub", "B.FZB"},
         "sonavel: sub names a folder (Is a directory); nothing written\n"},
        {{"--apply", "DOC.json", "B.FZB", "--output", "sub/"},
         "sonavel: sub/ names a folder (Is a directory); nothing written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ProgramResult result = folder.run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_TRUE(folder.read("B.FZB") == dump);
    EXPECT_TRUE(folder.read("OTHER.FZV") == other);
    expect_no_temporary_file(folder);

    std::filesystem::create_symlink("DOC.json", folder.file("LINK.json"));
    ASSERT_EQ(folder.run({"--json=LINK.json", "OTHER.FZV"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("LINK.json")));
    EXPECT_EQ(folder.read("DOC.json"), folder.run({"--json", "OTHER.FZV"}).out);
    expect_no_temporary_file(folder);
}

TEST(TextFormProgram, DiffOfAnEditMadeThroughTheMenusIsOneLine) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind bank\nvoices 3\npcm 70\nbank 1 areaCount=3 maxT=127,127,127 "
                         "minT=1,1,1 highKey=47,59,71 voiceIndex=0,1,2\n",
                         folder.file("INPUT.FZB")),
              "");
    ProgramResult edited =
        folder.run({"INPUT.FZB"}, "Space m H 2 Enter \"100\" Enter Esc s \"EDITED\" Enter Esc y");
    ASSERT_EQ(edited.status, 0) << edited.out;
    ProgramResult diff = folder.run({"--diff", "INPUT.FZB", "EDITED.FZB"});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "bank 1 area 2 maxT: 127 -> 100\n");

    ProgramResult same = folder.run({"--diff", "INPUT.FZB", "INPUT.FZB"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
}

// Standard output that takes nothing (a full disk) fails the command that writes its result there.
TEST(TextFormProgram, AResultThatCannotBeWrittenOutIsAFailure) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind voice\n", folder.file("A.FZV")), "");
    ASSERT_EQ(write_dump("kind voice\nvoice 1 voiceName=\"B\"\n", folder.file("B.FZV")), "");
    const struct {
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"--json A.FZV", 1,
         "sonavel: cannot write the document to standard output (No space left on device)\n"},
        {"--diff A.FZV B.FZV", 2,
         "sonavel: cannot write the differences to standard output (No space left on device)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(shell(folder, "'" + Sonavel + "' " + c.args + " >/dev/full 2>err.txt"), c.status);
        EXPECT_EQ(folder.read("err.txt"), c.err);
    }
}

TEST(TextFormProgram, FailuresAndWrongArgumentsEndWithTheirStatus) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind effect\n", folder.file("E.FZE")), "");
    ASSERT_EQ(write_dump("kind effect\ntruncate 10\n", folder.file("SHORT.FZE")), "");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--diff", "E.FZE", "MISSING.FZE"},
         2,
         "sonavel: MISSING.FZE cannot be opened (No such file or directory)\n"},
        {{"--diff", "E.FZE"}, 2, "sonavel: usage: sonavel --diff A B\n"},
        {{"--json", "MISSING.FZE"},
         1,
         "sonavel: MISSING.FZE cannot be opened (No such file or directory)\n"},
        {{"--json", "SHORT.FZE"}, 1, "sonavel: SHORT.FZE is too short to be a dump\n"},
        {{"--json=", "E.FZE"}, 1, "sonavel: usage: sonavel --json[=FILE] DUMP\n"},
        {{"--apply", "NONE.json", "E.FZE"}, 1, "sonavel: NONE.json cannot be read\n"},
        {{"--apply", "E.FZE", "--output"},
         1,
         "sonavel: usage: sonavel --apply FILE.json DUMP [--output NEW]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        ProgramResult result = folder.run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

} // namespace

} // namespace sonavel
