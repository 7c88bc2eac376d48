// fz-sim's serving loop over a real socket, at wire speed.
#include "sampler/fz_sim_server.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sonavel {

namespace {

// A peer that uploads a dump without blocks and hangs up at once, as sonavel does when it ends
// right after an upload: the CLOSE is still on the wire when the stream ends. Returns what
// fz_sim_serve did.
int serve_an_upload_that_hangs_up(FzSimServer& server) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -2;
    const std::vector<std::vector<uint8_t>> messages = {
        {0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x7F, 0x7F, 0x00, 0x01, 0xF7}, // REQUEST, upload
        {0xF0, 0x44, 0x02, 0x00, 0x70, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x7F,
         0xF7},                                     // OPEN of a dump without blocks
        {0xF0, 0x44, 0x02, 0x00, 0x70, 0x71, 0xF7}, // CLOSE
    };
    bool sent = true;
    for (const std::vector<uint8_t>& m : messages)
        sent = sent && write(ends[1], m.data(), m.size()) == ssize_t(m.size());
    shutdown(ends[1], SHUT_WR);
    // The cable runs at wire speed: 34 bytes take about 11 ms.
    const int result = sent ? fz_sim_serve(server, ends[0], -1) : -2;
    close(ends[0]); // NOLINT(bugprone-unused-return-value): the test's own socket, done with
    close(ends[1]); // NOLINT(bugprone-unused-return-value): the test's own socket, done with
    return result;
}

// The peer's last bytes must still be heard after it has gone.
TEST(FzSimServer, ThePeersLastBytesAreHeardAfterItHasGone) {
    FzSimServer server;
    EXPECT_EQ(serve_an_upload_that_hangs_up(server), 0);
    EXPECT_EQ(server.cable.sampler.commands, (std::vector<uint8_t>{0x7F, 0x70, 0x71}));
    EXPECT_EQ(server.cable.sampler.uploadsClosed, 1);
    EXPECT_EQ(server.uploadsSaved, 1);
}

// With --save, every upload is written to the file, or the simulator says it cannot be.
TEST(FzSimServer, AnUploadThatCannotBeSavedIsReported) {
    char name[] = "/tmp/sonavel_fz_sim_save_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    const struct {
        std::string path;
        const char* err;
    } cases[] = {
        {(folder / "upload.bin").string(), ""},
        {(folder / "gone" / "upload.bin").string(), ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FzSimServer server;
        server.savePath = c.path;
        testing::internal::CaptureStderr();
        EXPECT_EQ(serve_an_upload_that_hangs_up(server), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, *c.err ? "fz-sim: cannot write " + c.path + c.err : "");
        EXPECT_EQ(std::filesystem::exists(c.path), !*c.err);
    }
    std::filesystem::remove_all(folder);
}

} // namespace

} // namespace sonavel
