// MIDI's wire: 31,250 baud, a start bit, eight data bits and a stop bit to the byte.
#pragma once

namespace sonavel {

constexpr int MidiByteMicroseconds = 320; // 3,125 bytes a second

} // namespace sonavel
