#include "shell/transfer_connection.h"

#include <cstdlib>

#include "platform/escaped_text.h"
#include "platform/midi_connection.h"

namespace sonavel {

MidiConnection* open_transfer_connection(const std::string& named, std::string* error) {
    std::string name = named;
    if (name.empty())
        if (const char* environment = std::getenv("SONAVEL_MIDI")) name = environment;
    const size_t at = rfind_unescaped(name, '@');
    if (at != std::string::npos && at + 1 < name.size() &&
        name.find_first_not_of("0123456789abcdefABCDEF", at + 1) == std::string::npos)
        name.erase(at);
    MidiConnection* connection = name.empty() ? midi_open_default_connection(error)
                                              : midi_open_connection(name.c_str(), error);
    if (!connection && error->empty()) *error = "no raw MIDI device is connected";
    return connection;
}

} // namespace sonavel
