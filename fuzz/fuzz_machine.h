// What the fuzz targets that run the program share: a fresh batch machine per input inside a
// scratch folder, key scripts made from raw bytes, files written there, and a run that ends where
// the real program would (the script used up, or the program's end).
//
// The targets work in the scratch folder from their first input on. So that libFuzzer's own paths
// still mean what they meant where it was started, every relative one among its arguments (corpus
// folders and files, and the flags that name files) is made absolute when it starts, and crash
// inputs go to the starting folder unless -artifact_prefix says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sonavel {

// Any bytes as a key script: printable characters type themselves, bytes 0x80-0xBF are named keys,
// and 0xC0-0xFF a click, right click or move at the cell the next two bytes give.
std::string fuzz_key_script(const uint8_t* data, size_t size);

// A fresh machine with the script and the program's start values, inside a scratch folder of its
// own that holds copies of the demo dumps and nothing else (what an earlier input wrote is gone),
// with no MIDI device to open.
void fuzz_start(const std::string& script, bool mouse = true);

// Writes the bytes into the scratch folder as name (after fuzz_start, which empties it).
void fuzz_write_file(const std::string& name, const uint8_t* data, size_t size);

// A dump file's name picked by choice's low three bits: each kind's extensions, one in lower case,
// and names that tell no kind (a dump without the header is then refused).
std::string fuzz_dump_name(uint8_t choice);

// Runs body until it returns or the program ends or waits for a key after the script; then closes
// what an interrupted run left open.
void fuzz_run_body(void (*body)(void*), void* context);

template <class Body>
void fuzz_run(Body body) {
    fuzz_run_body([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

// The program on the arguments as its main() runs a listing: the listing without its screen when
// that writes one, else the program's start and outer loop, as far as the script takes them.
void fuzz_list_or_start(const std::vector<std::string>& arguments);

} // namespace sonavel
