// The text of an SFZ file as headers and opcodes: every region with the opcodes it inherits from
// its <global>, <master> and <group> headers and its own (a later one of a name wins), the comment
// lines just before it, and what is not read (other headers, #define and #include).
#pragma once

#include <string>
#include <vector>

namespace sonavel {

struct SfzOpcode {
    std::string name, value;
};

struct SfzRegion {
    std::vector<SfzOpcode> opcodes; // inherited ones first
    std::string comment;            // the comment lines before its header, joined by "; "
};

struct SfzText {
    std::string title; // the comment on the file's first line, without "//"
    std::vector<SfzOpcode> control;
    std::vector<SfzRegion> regions;
    std::vector<std::string> notRead; // "<curve>", "#define", once each, in the order met
};

SfzText read_sfz_text(const std::string& text);

// The value of the last opcode of that name; null when there is none.
const std::string* sfz_value(const std::vector<SfzOpcode>& opcodes, const std::string& name);

} // namespace sonavel
