// The dialog that asks for a new MIDI channel for the transfers with the sampler.
#pragma once

// Asks for a channel from 1 to 16, showing shellState.transferChannel + 1 first, and stores the one
// accepted in transferChannel. Returns 1 when one was, 0 after Esc; the dialog's window is closed
// either way.
int channel_dialog();
