#include "sampler/sim_connection.h"

#include <algorithm>

#include "platform/midi_connection.h"
#include "sampler/sim_setup.h"

namespace sonavel {

namespace {

MidiCable* currentCable = nullptr;

MidiCable& cable_of(MidiConnection* connection) {
    return *static_cast<MidiCable*>(connection->state);
}

// On the cable's own clock a wait lasts until the next byte arrives, however far off.
int sim_read(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds) {
    MidiCable& cable = cable_of(connection);
    if (cable_vanished(cable)) return -1;
    const int64_t deadline = cable_now(cable) + std::max(timeoutMicroseconds, 0);
    const bool waitForNext = cable.ownClock && timeoutMicroseconds > 0;
    for (;;) {
        const int count = cable_receive(cable, buffer, size);
        const int64_t now = cable_now(cable);
        const int64_t next = cable_next_arrival(cable);
        if (count > 0) return count;
        if (waitForNext && next >= 0) {
            cable_wait_until(cable, next);
            continue;
        }
        if (now >= deadline) return 0;
        cable_wait_until(cable, next < 0 ? deadline : std::clamp(next, now, deadline));
    }
}

int sim_write(MidiConnection* connection, const uint8_t* bytes, int size) {
    MidiCable& cable = cable_of(connection);
    if (cable_vanished(cable)) return -1;
    cable_send(cable, bytes, size);
    return size;
}

void sim_close(MidiConnection* connection) {
    if (currentCable == connection->state) currentCable = nullptr;
    delete &cable_of(connection);
    delete connection;
}

void sim_drain(MidiConnection* connection, int extraMicroseconds) {
    cable_drain(cable_of(connection), extraMicroseconds);
}

const MidiConnectionOps SimOps = {sim_read, sim_write, sim_close, sim_drain};

MidiConnection* open_sim(const char* setup, std::string* error) {
    MidiCable* cable = new MidiCable;
    if (!fz_sim_configure(*cable, setup, error)) {
        delete cable;
        return nullptr;
    }
    if (cable_vanished(*cable)) { // vanish=0: there is no interface to open
        *error = "the simulated MIDI interface has gone";
        delete cable;
        return nullptr;
    }
    currentCable = cable;
    return new MidiConnection{&SimOps, cable};
}

} // namespace

void fz_sim_register_connection() {
    midi_register_connection_kind("sim", open_sim);
}

MidiCable* fz_sim_current_cable() {
    return currentCable;
}

} // namespace sonavel
