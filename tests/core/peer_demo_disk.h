// The demo full dump on the peer disk tests/disk/fixtures/peer-disks/demo.img (file 1), written by
// another program's disk tools from examples/DEMO.FZF as it then was. The example has changed since
// in four bytes, byte 18 of a voice, its sustain loop number as the export reads it: voice 4
// STRINGS holds its sustain loop in loop 2, whose loop time is SUS (it read loop 1, a traced
// loop); the three drums have none, 8 (they read loop 1, which is skipped). The peer disk is not
// ours to change, so the tests that compare the two expect exactly these bytes to differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace sonavel {

struct ByteChange {
    size_t offset; // in the dump, its header's block first
    uint8_t peer, example;
    bool operator==(const ByteChange& other) const {
        return offset == other.offset && peer == other.peer && example == other.example;
    }
};

// Voice 4 and voices 6-8 lie in the second and third voice blocks, after three bank blocks; byte
// 18 of each record of 256 bytes.
inline const std::vector<ByteChange> PeerDemoChanges = {
    {3 * 1024 + 3 * 256 + 18, 0, 1}, // voice 4 STRINGS: sustain loop 2
    {4 * 1024 + 1 * 256 + 18, 0, 8}, // voice 6 KICK: no sustain loop
    {4 * 1024 + 2 * 256 + 18, 0, 8}, // voice 7 SNARE
    {4 * 1024 + 3 * 256 + 18, 0, 8}, // voice 8 HIHAT CLOSED
};

// The bytes in which example differs from peer (the same length), each as a change.
inline std::vector<ByteChange> byte_changes(const std::vector<uint8_t>& peer,
                                            const std::vector<uint8_t>& example) {
    std::vector<ByteChange> changes;
    for (size_t i = 0; i < peer.size() && i < example.size(); i++)
        if (peer[i] != example[i]) changes.push_back({i, peer[i], example[i]});
    return changes;
}

inline std::ostream& operator<<(std::ostream& out, const ByteChange& change) {
    return out << "byte " << change.offset << ": " << int{change.peer} << " -> "
               << int{change.example};
}

} // namespace sonavel
