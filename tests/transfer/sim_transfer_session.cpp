#include "transfer/sim_transfer_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/dump_maker.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "platform/batch.h"
#include "platform/midi_connection.h"
#include "platform/mpu401_card.h"
#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/midi_interface.h"
#include "ui/window.h"

namespace sonavel {

uint32_t fast_ticks() {
    static uint32_t ticks = 0;
    return ++ticks;
}

void SimTransferSession::SetUp() {
    char name[] = "/tmp/sonavel_transfer_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    pc_set_tick_source(fast_ticks);
}

void SimTransferSession::TearDown() {
    pc_set_tick_source(nullptr);
    mpu401_card_detach();
    if (baseWindow && baseWindow->above) close_window(baseWindow->above);
    batch_finish();
    std::filesystem::remove_all(dir);
}

std::string SimTransferSession::make_dump(const std::string& description, const std::string& name) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(write_dump(description, path), "");
    return path;
}

void SimTransferSession::connect(const std::string& setup, const std::string& script) {
    batch_reset(script);
    if (!baseWindow) make_base_window();
    select_window(baseWindow);
    fz_sim_register_connection();
    std::string error;
    MidiConnection* connection = midi_open_connection(("sim:" + setup).c_str(), &error);
    ASSERT_NE(connection, nullptr) << error;
    mpu401_card_attach(connection, Mpu401DefaultBase);
    shellState.transferChannel = 0;
    ASSERT_TRUE(open_midi_interface());
    clear_parameter_image();
    dumpHeader = DumpFileHeader{};
    viewState.blocksRead = 0;
}

MidiCable& SimTransferSession::cable() {
    return *fz_sim_current_cable();
}

bool SimTransferSession::reported(const std::string& text) {
    for (const std::string& message : batch_messages())
        if (message.find(text) != std::string::npos) return true;
    return false;
}

bool SimTransferSession::shown(const std::string& text) {
    for (const std::string& screen : batch_screen_log())
        if (screen.find(text) != std::string::npos) return true;
    return false;
}

std::vector<uint8_t> SimTransferSession::file_bytes(const std::string& path, size_t size) {
    std::vector<uint8_t> bytes(size);
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        bytes.resize(std::fread(bytes.data(), 1, size, file));
        std::fclose(file); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    }
    return bytes;
}

} // namespace sonavel
