/*
 * Splits SFZ text into control opcodes and regions, each region with the opcodes of the headers
 * above it already copied in. Block comments are blanked first, then each line loses its "//"
 * comment, and what remains is read as headers and opcodes. A header sets the scope, which decides
 * where the following opcodes go, also across lines. Inherited opcodes come before a region's own,
 * so whoever reads the list must let the later one win, as sfz_value does.
 */
#include "sounds/sfz_text.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace sonavel {

namespace {

// Other covers unknown headers and the text before the first header; opcodes there are dropped.
enum class Scope { Control, Global, Master, Group, Region, Other };

bool is_name_character(char c) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Block comments as blanks, their line ends kept, so that lines keep their numbers.
std::string without_block_comments(const std::string& text) {
    std::string result = text;
    for (size_t at = result.find("/*"); at != std::string::npos; at = result.find("/*", at)) {
        const size_t end = result.find("*/", at + 2);
        // A comment that is never closed blanks the rest of the text.
        const size_t stop = end == std::string::npos ? result.size() : end + 2;
        for (size_t i = at; i < stop; i++)
            if (result[i] != '\n') result[i] = ' ';
        at = stop;
    }
    return result;
}

// Where the opcode that starts at or after from begins: a name followed by '='; npos for none.
size_t next_opcode(const std::string& line, size_t from) {
    for (size_t at = from; at < line.size(); at++) {
        // A header ends the search as well, so the caller must look at the character found to tell
        // the two apart.
        if (line[at] == '<') return at;
        // Only the start of a word counts. Values may hold blanks: in "sample=Kick C2.wav key=36"
        // the word C2 is passed over, as no '=' follows it, and the value runs up to key.
        if (!is_name_character(line[at]) || (at > 0 && is_name_character(line[at - 1]))) continue;
        size_t end = at;
        while (end < line.size() && is_name_character(line[end])) end++;
        if (end < line.size() && line[end] == '=') return at;
    }
    return std::string::npos;
}

// Dropping '\r' lets files with Windows line ends read like the others.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Serves one text: the scope and the inherited lists carry over from line to line, and read moves
// the result out at its end.
class Reader {
  public:
    SfzText read(const std::string& text) {
        std::istringstream lines(without_block_comments(text));
        bool first = true;
        for (std::string line; std::getline(lines, line); first = false) {
            const size_t comment = line.find("//");
            if (comment != std::string::npos) {
                const std::string said = trimmed(line.substr(comment + 2));
                // Only a comment on the very first line becomes the title; later ones wait in
                // pendingComment for the next header, joined by "; ".
                if (first)
                    result.title = said;
                else
                    pendingComment += (pendingComment.empty() ? "" : "; ") + said;
                line.erase(comment);
            }
            const std::string content = trimmed(line);
            // The comment lines that belong to a header are those just before it.
            if (content.empty() && comment == std::string::npos) pendingComment.clear();
            if (content.starts_with("#")) {
                // Directives such as #include are not carried out; their first word is noted, once
                // however often it occurs.
                not_read(content.substr(0, content.find_first_of(" \t")));
                continue;
            }
            read_line(content);
        }
        return std::move(result);
    }

  private:
    SfzText result;
    Scope scope = Scope::Other;
    std::vector<SfzOpcode> global, master, group;
    std::string pendingComment;

    void not_read(const std::string& what) {
        if (std::find(result.notRead.begin(), result.notRead.end(), what) == result.notRead.end())
            result.notRead.push_back(what);
    }

    void header(const std::string& name) {
        static const struct {
            const char* name;
            Scope scope;
        } headers[] = {{"control", Scope::Control},
                       {"global", Scope::Global},
                       {"master", Scope::Master},
                       {"group", Scope::Group},
                       {"region", Scope::Region}};
        scope = Scope::Other;
        for (const auto& known : headers)
            if (name == known.name) scope = known.scope;
        // A header starts its scope afresh, and those below it.
        if (scope == Scope::Global) global.clear();
        if (scope == Scope::Global || scope == Scope::Master) master.clear();
        if (scope == Scope::Global || scope == Scope::Master || scope == Scope::Group)
            group.clear();
        // The lists are copied as they stand now, outermost first, so a group's opcode comes after
        // a global one of the same name.
        if (scope == Scope::Region) {
            SfzRegion region;
            for (const auto* inherited : {&global, &master, &group})
                region.opcodes.insert(region.opcodes.end(), inherited->begin(), inherited->end());
            region.comment = pendingComment;
            result.regions.push_back(std::move(region));
        }
        if (scope == Scope::Other) not_read("<" + name + ">");
        // A comment goes to one header only, so a second header on the same line gets none.
        pendingComment.clear();
    }

    void opcode(SfzOpcode op) {
        switch (scope) {
        case Scope::Control:
            result.control.push_back(std::move(op));
            break;
        case Scope::Global:
            global.push_back(std::move(op));
            break;
        case Scope::Master:
            master.push_back(std::move(op));
            break;
        case Scope::Group:
            group.push_back(std::move(op));
            break;
        case Scope::Region:
            // regions has an entry here, because header adds one whenever it sets this scope.
            result.regions.back().opcodes.push_back(std::move(op));
            break;
        case Scope::Other:
            break;
        }
    }

    void read_line(const std::string& line) {
        for (size_t at = next_opcode(line, 0); at != std::string::npos;) {
            if (line[at] == '<') {
                const size_t end = line.find('>', at);
                // A header without its '>' ends the reading of the line.
                if (end == std::string::npos) return;
                header(line.substr(at + 1, end - at - 1));
                at = next_opcode(line, end + 1);
                continue;
            }
            // The '=' is sure to be found, since next_opcode returns a name only when one follows
            // it.
            const size_t equals = line.find('=', at);
            const size_t next = next_opcode(line, equals + 1);
            opcode(
                {line.substr(at, equals - at),
                 trimmed(line.substr(equals + 1, next == std::string::npos ? std::string::npos
                                                                           : next - equals - 1))});
            at = next;
        }
    }
};

} // namespace

SfzText read_sfz_text(const std::string& text) {
    return Reader().read(text);
}

// Searches from the end, so a region's own value is found before an inherited one. The pointer
// leads into opcodes and lasts only as long as that list is unchanged; it is null when the name
// does not occur.
const std::string* sfz_value(const std::vector<SfzOpcode>& opcodes, const std::string& name) {
    for (auto op = opcodes.rbegin(); op != opcodes.rend(); ++op)
        if (op->name == name) return &op->value;
    return nullptr;
}

} // namespace sonavel
