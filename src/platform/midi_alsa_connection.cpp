// ALSA raw MIDI: a plain byte stream in both directions, System Exclusive of any length passed on
// in order.
#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/midi_connection.h"
#include "platform/midi_connection_kinds.h"

namespace sonavel {

namespace {

struct AlsaState {
    snd_rawmidi_t* in;
    snd_rawmidi_t* out;
};

AlsaState* state_of(MidiConnection* connection) {
    return static_cast<AlsaState*>(connection->state);
}

int alsa_read(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds) {
    AlsaState* s = state_of(connection);
    ssize_t n = snd_rawmidi_read(s->in, buffer, size);
    if (n == -EAGAIN && timeoutMicroseconds > 0) {
        pollfd fds[4];
        int count = snd_rawmidi_poll_descriptors(s->in, fds, 4);
        if (midi_wait_readable(fds, count, timeoutMicroseconds) < 0) return -1;
        n = snd_rawmidi_read(s->in, buffer, size);
    }
    if (n >= 0) return static_cast<int>(n);
    return n == -EAGAIN || n == -EINTR ? 0 : -1;
}

int alsa_write(MidiConnection* connection, const uint8_t* bytes, int size) {
    ssize_t n = snd_rawmidi_write(state_of(connection)->out, bytes, size);
    if (n >= 0) return static_cast<int>(n);
    return n == -EAGAIN || n == -EINTR ? 0 : -1;
}

void alsa_close(MidiConnection* connection) {
    AlsaState* s = state_of(connection);
    snd_rawmidi_nonblock(s->out, 0);
    snd_rawmidi_drain(s->out); // what the card took must still reach the device
    snd_rawmidi_close(s->out);
    snd_rawmidi_close(s->in);
    delete s;
    delete connection;
}

// The drain waits in blocking mode until the driver has passed every byte on to the device.
void alsa_drain(MidiConnection* connection, int extraMicroseconds) {
    snd_rawmidi_t* out = state_of(connection)->out;
    snd_rawmidi_nonblock(out, 0);
    snd_rawmidi_drain(out);
    snd_rawmidi_nonblock(out, 1);
    std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds));
}

constexpr MidiConnectionOps AlsaOps = {alsa_read, alsa_write, alsa_close, alsa_drain};

// alsa-lib writes its complaints to standard error, which is the screen in a terminal; the caller
// gets the reason through the error text instead.
void ignore_alsa_complaint(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    snd_lib_error_set_handler(ignore_alsa_complaint);
}

// Adds the subdevices of one device in one direction, merging with those the other direction found.
void add_subdevices(snd_ctl_t* control, int card, int device, snd_rawmidi_stream_t stream,
                    std::vector<MidiDeviceInfo>* devices) {
    snd_rawmidi_info_t* info;
    snd_rawmidi_info_alloca(&info);
    snd_rawmidi_info_set_device(info, device);
    snd_rawmidi_info_set_stream(info, stream);
    snd_rawmidi_info_set_subdevice(info, 0);
    if (snd_ctl_rawmidi_info(control, info) != 0) return;
    unsigned count = snd_rawmidi_info_get_subdevices_count(info);
    for (unsigned sub = 0; sub < count; ++sub) {
        snd_rawmidi_info_set_subdevice(info, sub);
        if (snd_ctl_rawmidi_info(control, info) != 0) continue;
        std::string name =
            "hw:" + std::to_string(card) + "," + std::to_string(device) + "," + std::to_string(sub);
        MidiDeviceInfo* entry = nullptr;
        for (MidiDeviceInfo& d : *devices)
            if (d.name == name) entry = &d;
        if (!entry) {
            const char* description = snd_rawmidi_info_get_subdevice_name(info);
            if (!description || !*description) description = snd_rawmidi_info_get_name(info);
            devices->push_back({name, description, false, false});
            entry = &devices->back();
        }
        (stream == SND_RAWMIDI_STREAM_INPUT ? entry->input : entry->output) = true;
    }
}

} // namespace

MidiConnection* midi_open_alsa(const char* name, std::string* error) {
    snd_rawmidi_t* in = nullptr;
    snd_rawmidi_t* out = nullptr;
    quiet_alsa();
    int failure = snd_rawmidi_open(&in, &out, name, SND_RAWMIDI_NONBLOCK);
    if (failure < 0) {
        // ALSA answers a card number that no card has with EINVAL.
        midi_note_failure(MidiFailureKind::System, failure == -EINVAL ? ENODEV : -failure);
        *error = std::string("cannot open ") + name + ": " + snd_strerror(failure);
        return nullptr;
    }
    return new MidiConnection{&AlsaOps, new AlsaState{in, out}};
}

std::vector<MidiDeviceInfo> midi_alsa_devices() {
    std::vector<MidiDeviceInfo> devices;
    quiet_alsa();
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* control;
        if (snd_ctl_open(&control, ("hw:" + std::to_string(card)).c_str(), 0) != 0) continue;
        int device = -1;
        while (snd_ctl_rawmidi_next_device(control, &device) == 0 && device >= 0) {
            add_subdevices(control, card, device, SND_RAWMIDI_STREAM_INPUT, &devices);
            add_subdevices(control, card, device, SND_RAWMIDI_STREAM_OUTPUT, &devices);
        }
        snd_ctl_close(control);
    }
    return devices;
}

} // namespace sonavel
