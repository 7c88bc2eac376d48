// The dialog that asks for a new MIDI channel for the transfers with the sampler.
#pragma once

// Asks for a channel from 1 to 16, showing shellState.transferChannel + 1 first. Returns 1 with the
// new 1-based channel in channel, 0 after Esc. The dialog's window is closed either way; the caller
// stores the channel.
int channel_dialog(int* channel);
