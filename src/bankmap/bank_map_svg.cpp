#include "bankmap/bank_map_svg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/text_sink.h"

namespace sonavel {

namespace {

constexpr int LabelWidth = 170; // the area labels left of the bars
constexpr int ValueWidth = 6;   // pixels a key (or velocity) takes across
constexpr int MapWidth = MapValues * ValueWidth;
constexpr int PageWidth = LabelWidth + MapWidth + 20;
constexpr int RowHeight = 18, BarHeight = 14;
constexpr int KeyboardHeight = 44, BlackKeyHeight = 26;
constexpr int WhiteKeysPerOctave = 7;
constexpr int LegendHeight = 30;
constexpr const char* NoVoiceFill = "#bbbbbb";
constexpr const char* NoVoiceStroke = " stroke=\"#555555\" stroke-dasharray=\"3,2\"";
constexpr const char* OriginalColour = "#000000";

constexpr const char* barColours[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2",
                                      "#59a14f", "#edc948", "#b07aa1", "#9c755f"};

// The attributes the bars and panels carry beyond SVG's own.
constexpr const char* Prologue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
    "<!ATTLIST rect data-area CDATA #IMPLIED data-voice CDATA #IMPLIED data-low CDATA #IMPLIED\n"
    "  data-high CDATA #IMPLIED data-orig CDATA #IMPLIED>\n"
    "<!ATTLIST g data-bank CDATA #IMPLIED data-view CDATA #IMPLIED>\n"
    "]>\n";

class SvgText {
  public:
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text_ += line;
    }
    void raw(const std::string& text) { text_ += text; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Character data for the document: markup characters escaped, and bytes that are not printable
// ASCII (names from damaged data, CP437 letters) as "?", which XML 1.0 always accepts.
std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return out;
}

int value_x(int value) {
    return LabelWidth + value * ValueWidth;
}

// The white keys tile the octave evenly, as on a real keyboard; black keys sit on their semitone.
void draw_keyboard(SvgText& svg, int top) {
    svg.add("<g class=\"keyboard\" stroke=\"#000000\" stroke-width=\"0.5\">\n");
    const double whiteWidth = 12.0 * ValueWidth / WhiteKeysPerOctave;
    for (int key = 0, white = 0; key < MapValues; ++key) {
        if (black_key(key)) continue;
        const int octave = key / 12;
        const double left = LabelWidth + octave * 12.0 * ValueWidth + (white % 7) * whiteWidth;
        const double right = std::min(left + whiteWidth, double(value_x(MapValues)));
        svg.add("<rect x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%d\" fill=\"#ffffff\"/>\n", left,
                top, right - left, KeyboardHeight);
        ++white;
    }
    for (int key = 0; key < MapValues; ++key)
        if (black_key(key))
            svg.add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n",
                    value_x(key), top, ValueWidth, BlackKeyHeight);
    svg.add("</g>\n");
}

void draw_ruler_labels(SvgText& svg, MapView view, int baseline) {
    svg.add("<g font-family=\"sans-serif\" font-size=\"10\" fill=\"#333333\">\n");
    for (const RulerLabel& label : ruler_labels(view))
        svg.add("<text x=\"%d\" y=\"%d\">%s</text>\n", value_x(label.value), baseline,
                label.text.c_str());
    svg.add("</g>\n");
}

// The velocity axis: a line with a tick at every labelled velocity.
void draw_velocity_axis(SvgText& svg, int top) {
    svg.add("<g class=\"axis\" stroke=\"#333333\" stroke-width=\"1\">\n");
    svg.add("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>\n", value_x(0), top + 6,
            value_x(MapValues), top + 6);
    for (const RulerLabel& label : ruler_labels(MapView::Velocities))
        svg.add("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>\n", value_x(label.value), top,
                value_x(label.value), top + 6);
    svg.add("</g>\n");
}

// Hatching over a bar; the bar's tooltip shows through it.
constexpr const char* OverlapStyle =
    "fill=\"url(#shared)\" stroke=\"#000000\" stroke-width=\"1\" pointer-events=\"none\"";

// Runs of shared values as hatched rectangles over a bar.
void draw_shared_runs(SvgText& svg, const BankMap& map, int index, MapView view, int top) {
    const auto shared = shared_values(map, index, view);
    for (int v = 0; v < MapValues;) {
        if (!shared[v]) {
            ++v;
            continue;
        }
        int end = v;
        while (end + 1 < MapValues && shared[end + 1]) ++end;
        svg.add("<rect class=\"overlap\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" "
                "%s/>\n",
                value_x(v), top, (end - v + 1) * ValueWidth, BarHeight, OverlapStyle);
        v = end + 1;
    }
}

// The tooltip of an area's bar: "Area 02 STRINGS: keys C03 to G09, original key C04".
std::string bar_title(const MapArea& area, const std::string& label, MapView view) {
    std::string title = "Area " + format_text("%02d", area.number) + " " + label + ": ";
    if (view == MapView::Keys)
        title += "keys " + key_name(area.lowKey) + " to " + key_name(area.highKey) +
                 ", original key " + key_name(area.origKey);
    else
        title += "velocities " + std::to_string(area.minVelocity) + " to " +
                 std::to_string(area.maxVelocity);
    const RangeFault fault = range_fault(area, view);
    if (fault != RangeFault::None) title += std::string(" (") + range_fault_name(fault) + ")";
    return title;
}

void draw_area_row(SvgText& svg, const BankMap& map, int index, MapView view, int top) {
    const MapArea& area = map.areas[index];
    std::string label =
        area.voiceStored ? area.voiceName : "(no voice " + std::to_string(area.voiceNumber) + ")";
    svg.add("<text x=\"8\" y=\"%d\" font-family=\"monospace\" font-size=\"12\">%02d %s</text>\n",
            top + BarHeight - 3, area.number, escaped(label).c_str());
    const ValueRange range = area_range(area, view);
    const int width = range.empty() ? 0 : (range.high - range.low + 1) * ValueWidth;
    const char* fill = area.voiceStored ? barColours[index % std::size(barColours)] : NoVoiceFill;
    const bool keys = view == MapView::Keys;
    svg.add("<rect class=\"bar\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" "
            "data-area=\"%d\" data-voice=\"%d\" data-low=\"%d\" data-high=\"%d\"",
            value_x(std::max(range.low, 0)), top, width, BarHeight, fill, area.number,
            area.voiceNumber, keys ? area.lowKey : area.minVelocity,
            keys ? area.highKey : area.maxVelocity);
    if (keys) svg.add(" data-orig=\"%d\"", area.origKey);
    if (!area.voiceStored) svg.raw(NoVoiceStroke);
    svg.raw("><title>" + escaped(bar_title(area, label, view)) + "</title></rect>\n");
    // A range that covers nothing is named where its bar would be.
    if (range.empty())
        svg.add("<text x=\"%d\" y=\"%d\" font-family=\"sans-serif\" font-size=\"11\" "
                "fill=\"#c00000\">%s</text>\n",
                value_x(0) + 4, top + BarHeight - 3, range_fault_note(area, view).c_str());
    draw_shared_runs(svg, map, index, view, top);
    if (keys && area.origKey < MapValues)
        svg.add("<circle class=\"orig\" cx=\"%d\" cy=\"%d\" r=\"3\" fill=\"%s\" "
                "pointer-events=\"none\"/>\n",
                value_x(area.origKey) + ValueWidth / 2, top + BarHeight / 2, OriginalColour);
}

// One panel: its heading, the keyboard or the velocity axis, then a row per area. Returns the
// height it took.
int draw_panel(SvgText& svg, const BankMap& map, MapView view, int top) {
    const bool keys = view == MapView::Keys;
    svg.add("<g class=\"panel\" data-bank=\"%d\" data-view=\"%s\">\n", map.bank,
            keys ? "keys" : "velocity");
    svg.add("<text x=\"8\" y=\"%d\" font-family=\"sans-serif\" font-size=\"12\" "
            "font-weight=\"bold\">%s</text>\n",
            top + 12, keys ? "Keys" : "Velocities");
    draw_ruler_labels(svg, view, top + 12);
    int y = top + 18;
    if (keys) {
        draw_keyboard(svg, y);
        y += KeyboardHeight + 6;
    } else {
        draw_velocity_axis(svg, y);
        y += 12;
    }
    if (map.areas.empty()) {
        svg.add("<text x=\"8\" y=\"%d\" font-family=\"sans-serif\" font-size=\"12\">"
                "No areas in this bank.</text>\n",
                y + BarHeight - 3);
        y += RowHeight;
    }
    for (size_t index = 0; index < map.areas.size(); ++index, y += RowHeight)
        draw_area_row(svg, map, int(index), view, y);
    svg.add("</g>\n");
    return y - top + 10;
}

// "(3 areas)", "(1 area)"; a count beyond what a bank holds is named as damaged.
std::string areas_text(const BankMap& map) {
    const size_t shown = map.areas.size();
    std::string text = "(" + std::to_string(shown) + (shown == 1 ? " area" : " areas");
    if (area_count_damaged(map))
        text += " shown: the area count " + std::to_string(map.recordedAreas) + " is damaged";
    return text + ")";
}

int draw_bank(SvgText& svg, const BankMap& map, int top) {
    svg.add("<text x=\"8\" y=\"%d\" font-family=\"sans-serif\" font-size=\"16\" "
            "font-weight=\"bold\">Bank %d: %s %s</text>\n",
            top + 18, map.bank, escaped(map.name).c_str(), areas_text(map).c_str());
    int y = top + 28;
    y += draw_panel(svg, map, MapView::Keys, y);
    y += draw_panel(svg, map, MapView::Velocities, y);
    return y - top + 10;
}

// What the bars' colours, the grey dashed bar, the hatching and the dot mean.
void draw_legend(SvgText& svg) {
    constexpr int Swatch = 12, Top = 9, Baseline = Top + 10;
    svg.add("<g class=\"legend\" font-family=\"sans-serif\" font-size=\"11\">\n");
    int x = 8;
    for (const char* colour : barColours) {
        svg.add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, Top,
                Swatch, Swatch, colour);
        x += Swatch;
    }
    svg.add("<text x=\"%d\" y=\"%d\">An area's keys or velocities, a colour each</text>\n", x + 6,
            Baseline);
    x = 360;
    svg.add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"%s/>\n", x, Top,
            2 * Swatch, Swatch, NoVoiceFill, NoVoiceStroke);
    svg.add("<text x=\"%d\" y=\"%d\">A voice the dump does not hold</text>\n", x + 2 * Swatch + 6,
            Baseline);
    x = 580;
    svg.add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" %s/>\n", x, Top, 2 * Swatch, Swatch,
            OverlapStyle);
    svg.add("<text x=\"%d\" y=\"%d\">Shared with another area</text>\n", x + 2 * Swatch + 6,
            Baseline);
    x = 780;
    svg.add("<circle cx=\"%d\" cy=\"%d\" r=\"3\" fill=\"%s\"/>\n", x + Swatch / 2, Top + Swatch / 2,
            OriginalColour);
    svg.add("<text x=\"%d\" y=\"%d\">Original key</text>\n", x + Swatch + 6, Baseline);
    svg.add("</g>\n");
}

} // namespace

std::string bank_map_svg(const std::vector<BankMap>& banks, const std::string& title) {
    SvgText body;
    draw_legend(body);
    int height = LegendHeight;
    for (const BankMap& map : banks) height += draw_bank(body, map, height);
    SvgText svg;
    svg.raw(Prologue);
    svg.add("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
            "viewBox=\"0 0 %d %d\">\n",
            PageWidth, height, PageWidth, height);
    svg.raw("<title>Bank map: " + escaped(title) + "</title>\n");
    svg.add(
        "<defs>\n<pattern id=\"shared\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
        "\n<path d=\"M0,6 L6,0\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n</pattern>\n"
        "</defs>\n");
    svg.add("<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", PageWidth,
            height);
    svg.raw(body.text());
    svg.raw("</svg>\n");
    return svg.text();
}

} // namespace sonavel
