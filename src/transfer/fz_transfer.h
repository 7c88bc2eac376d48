// The block exchange with the sampler and the two transfers built on it. Every routine that can
// fail shows its message in an error callout, waits for a key or click and returns 0; 1 means
// success.
#pragma once

#include <cstdint>

#include "transfer/fz_messages.h"

// Sends a template through the interface, up to and including its F7.
void fz_send_message(const FzMessage& message);

// Reads at most one interface message into midiInBuffer and gives the byte in its command place,
// whoever sent it (maker, device and channel are not compared); 0 when nothing came, or the
// message was too short to have one or was cut off.
uint8_t fz_poll_reply();

// One block of FzBlockBytes bytes as 16 acknowledged DATA messages (upload).
int fz_send_block(const uint8_t* block);
// One block of FzBlockBytes bytes from 16 checked DATA messages (download).
int fz_receive_block(uint8_t* block);

// The interface has been opened (mpu_open); the caller of fz_download has cleared the image.
int fz_download();
int fz_upload();

// Waits the whole seconds on the BIOS tick count, also across midnight.
void delay_seconds(int seconds);
