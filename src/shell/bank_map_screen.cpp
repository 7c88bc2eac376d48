#include "shell/bank_map_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "bankmap/bank_map.h"
#include "core/value_format.h"
#include "data/parameter_image.h"
#include "edit/bank_editing.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "session/view_state.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

constexpr KeyCode KeyEsc = 27, KeyUp = 256 + 0x48, KeyPgUp = 256 + 0x49, KeyDown = 256 + 0x50,
                  KeyPgDn = 256 + 0x51;

// The map takes the whole screen, with a rule above and below and no frame at the sides, so that
// a row has room for the area's number, all 12 letters of its voice's name and a column for every
// two keys. Rows: the title, the ruler labels, the ruler, 20 area rows, the details of the
// highlighted area, and a rule that carries a notice of a damaged area count.
constexpr int TitleRow = 0, LabelRow = 1, RulerRow = 2, FirstAreaRow = 3, DetailRow = 23,
              NoticeRow = 24;
constexpr int AreasPerPage = 20;
constexpr int NameWidth = NameLength;
constexpr int BarColumn = 2 + 1 + NameWidth + 1;
constexpr int MapWidth = BarColumn + MapColumns;
static_assert(MapWidth == ScreenColumns);

// The glyphs of the picture. In code page 437 a bar's cell is full or half filled as it covers both
// keys or one, and shared keys are shaded, so that they stand out in monochrome too. Where the
// screen cannot show those glyphs, ASCII of their own keeps the ruler, bars, shared keys and the
// original key apart ("[" and "]" for a bar's half columns).
struct MapGlyphs {
    char full, firstHalf, secondHalf, shared, original;
    char rulerLine, rulerTick; // the velocity ruler, and the keys ruler in ASCII
    bool keyboardRuler;        // the keys ruler shows white keys as halves
    char highlightMark;        // before the highlighted area's name in monochrome
};
constexpr MapGlyphs codePageGlyphs{'\xDB', '\xDD', '\xDE', '\xB1', '\x04',
                                   '\xC4', '\xC2', true,   '\x10'};
constexpr MapGlyphs asciiGlyphs{'=', ']', '[', '#', '*', '-', '+', false, '>'};

const MapGlyphs& screen_glyphs() {
    const MapGlyphs& own = codePageGlyphs;
    for (char glyph : {own.full, own.firstHalf, own.secondHalf, own.shared, own.original,
                       own.rulerLine, own.rulerTick, own.highlightMark})
        if (!pc_glyph_shown(uint8_t(glyph))) return asciiGlyphs;
    return codePageGlyphs;
}

constexpr uint8_t RulerAttribute = 0x1F;  // bright white on the panel's blue
constexpr uint8_t SharedAttribute = 0x1C; // light red
constexpr uint8_t OriginalAttribute = 0x1F;
constexpr uint8_t FaultAttribute = 0x1C;

struct MapScreen {
    Window* window = nullptr;
    BankMap map;
    MapView view = MapView::Keys;
    int highlighted = 0; // index into map.areas
    int hoveredRow = -1; // the area row the mouse pointer was last seen on
    const MapGlyphs* glyphs = &codePageGlyphs;
    bool monochrome = false; // no colour shows the highlight: a mark does

    int page_first() const { return highlighted / AreasPerPage * AreasPerPage; }
    int area_count() const { return int(map.areas.size()); }
};

MapScreen* shownMap = nullptr; // the map under an edit menu opened from it, for its repaint

// Output goes to the whole window, over the frame that opening it drew.
void select_map(const MapScreen& screen) {
    const Window& window = *screen.window;
    select_window(screen.window);
    set_text_area(window.left, window.top, window.left + window.width - 1,
                  window.top + window.height - 1);
}

char half_glyph(const MapGlyphs& glyphs, uint8_t halves) {
    return halves == 3 ? glyphs.full : halves == 1 ? glyphs.firstHalf : glyphs.secondHalf;
}

void put(int column, int row, const std::string& text, int attribute) {
    write_at(column, row, text.c_str(), attribute, int(text.size()));
}

void put_cell(int column, int row, char glyph, int attribute) {
    const char text[2] = {glyph, '\0'};
    write_at(column, row, text, attribute, 1);
}

// A rule across the screen with a text in its middle (none when empty).
void draw_rule(int row, const std::string& text, int attribute) {
    const Window& window = *currentWindow;
    write_at(0, row, "\xCD", window.frameAttribute, -MapWidth);
    draw_title(window.left, window.top + row, window.left + MapWidth - 1, text.c_str(), attribute);
}

std::string title_of(const MapScreen& screen) {
    char title[48];
    snprintf(title, sizeof title, " Bank #%d: %s - %s ", screen.map.bank, screen.map.name.c_str(),
             screen.view == MapView::Keys ? "Keys" : "Velocities");
    return title;
}

std::string notice_of(const MapScreen& screen) {
    if (!area_count_damaged(screen.map)) return "";
    return " The area count " + std::to_string(screen.map.recordedAreas) +
           " is damaged: " + std::to_string(screen.area_count()) + " areas shown ";
}

char ruler_glyph(const MapScreen& screen, int column) {
    const MapGlyphs& glyphs = *screen.glyphs;
    const int first = column * ValuesPerColumn;
    if (screen.view == MapView::Velocities) return glyphs.rulerLine;
    if (!glyphs.keyboardRuler) return first % 12 == 0 ? glyphs.rulerTick : glyphs.rulerLine;
    return half_glyph(glyphs, uint8_t((black_key(first) ? 0 : 1) | (black_key(first + 1) ? 0 : 2)));
}

void draw_ruler(const MapScreen& screen) {
    for (const RulerLabel& label : ruler_labels(screen.view))
        put(BarColumn + label.column, LabelRow, label.text, 0);
    for (int column = 0; column < MapColumns; ++column)
        put_cell(BarColumn + column, RulerRow, ruler_glyph(screen, column), RulerAttribute);
    if (screen.view == MapView::Velocities)
        for (const RulerLabel& label : ruler_labels(screen.view))
            put_cell(BarColumn + map_column(label.value), RulerRow, screen.glyphs->rulerTick,
                     RulerAttribute);
}

void draw_area_row(const MapScreen& screen, int index) {
    const int row = FirstAreaRow + index - screen.page_first();
    const MapArea& area = screen.map.areas[index];
    const bool highlighted = index == screen.highlighted;
    const char mark = highlighted && screen.monochrome ? screen.glyphs->highlightMark : ' ';
    char label[BarColumn + 1];
    snprintf(label, sizeof label, "%02d%c%-*s ", area.number, mark, NameWidth,
             shortened(area_voice_label(area), NameWidth).c_str());
    put(0, row, label,
        highlighted ? currentWindow->highlightAttribute : currentWindow->textAttribute);
    if (area_range(area, screen.view).empty()) { // no bar: the fault in its place
        put(BarColumn, row, range_fault_note(area, screen.view), FaultAttribute);
        return;
    }
    const MapGlyphs& glyphs = *screen.glyphs;
    const auto cells = area_cells(screen.map, index, screen.view);
    for (int column = 0; column < MapColumns; ++column) {
        const MapCell& cell = cells[column];
        if (cell.original)
            put_cell(BarColumn + column, row, glyphs.original, OriginalAttribute);
        else if (cell.shared)
            put_cell(BarColumn + column, row, glyphs.shared, SharedAttribute);
        else if (cell.covered)
            put_cell(BarColumn + column, row, half_glyph(glyphs, cell.covered), 0);
    }
}

std::string detail_text(const MapScreen& screen) {
    const MapArea& area = screen.map.areas[screen.highlighted];
    char voice[40];
    if (area.voiceStored)
        snprintf(voice, sizeof voice, "Voice %02d %s", area.voiceNumber, area.voiceName.c_str());
    else
        snprintf(voice, sizeof voice, "Voice %02d not stored", area.voiceNumber);
    // A range that is cut or covers nothing is named before the voice.
    const RangeFault fault = range_fault(area, screen.view);
    const std::string faultText =
        fault == RangeFault::None ? "" : std::string(range_fault_name(fault)) + "  ";
    char text[140];
    if (screen.view == MapView::Keys)
        snprintf(text, sizeof text, "Area %02d  Low %s  Orig %s  High %s  %s%s", area.number,
                 key_text(area.lowKey).c_str(), key_text(area.origKey).c_str(),
                 key_text(area.highKey).c_str(), faultText.c_str(), voice);
    else
        snprintf(text, sizeof text, "Area %02d  MinT %03d  MaxT %03d  %sKeys %s to %s  %s",
                 area.number, area.minVelocity, area.maxVelocity, faultText.c_str(),
                 key_text(area.lowKey).c_str(), key_text(area.highKey).c_str(), voice);
    return shortened(text, MapWidth);
}

void draw_detail(const MapScreen& screen) {
    write_at(0, DetailRow, " ", 0, -MapWidth);
    if (screen.area_count() > 0) put(0, DetailRow, detail_text(screen), 0);
}

// The whole window: rules and title (the bank's name may have changed), ruler, bars, details.
void draw_map(const MapScreen& screen) {
    select_map(screen);
    clear_text_area(0);
    const Window& window = *screen.window;
    draw_rule(TitleRow, title_of(screen), window.titleAttribute);
    draw_rule(NoticeRow, notice_of(screen), window.titleAttribute);
    put(0, LabelRow, "Area Voice", 0);
    draw_ruler(screen);
    const int first = screen.page_first();
    const int last = std::min(first + AreasPerPage, screen.area_count());
    char shown[24];
    snprintf(shown, sizeof shown, "%d-%d of %d", first + 1, last, screen.area_count());
    put(0, RulerRow, screen.area_count() ? shown : "No areas", 0);
    if (screen.area_count() == 0) put(BarColumn, FirstAreaRow, "This bank has no areas.", 0);
    for (int index = first; index < last; ++index) draw_area_row(screen, index);
    draw_detail(screen);
}

void read_map(MapScreen& screen) {
    screen.map = read_bank_map(parameterImage, view_layout(), viewState.currentBank);
    screen.highlighted = std::clamp(screen.highlighted, 0, std::max(screen.area_count() - 1, 0));
}

// Moves the highlight; a move onto another page draws the whole map, else the two rows change.
void highlight(MapScreen& screen, int index) {
    const int before = screen.highlighted;
    const int page = screen.page_first();
    screen.highlighted = index;
    if (screen.page_first() != page) {
        draw_map(screen);
        return;
    }
    select_map(screen);
    draw_area_row(screen, before);
    draw_area_row(screen, index);
    draw_detail(screen);
}

// The area row under the mouse pointer, or -1.
int row_under_pointer(const MapScreen& screen) {
    if (!mousePresent) return -1;
    const Window& window = *screen.window;
    const int shown = std::min(AreasPerPage, screen.area_count() - screen.page_first());
    for (int row = 0; row < shown; ++row) {
        const int y = window.top + FirstAreaRow + row;
        if (pointer_in_rect(window.left, y, window.left + MapWidth - 1, y)) return row;
    }
    return -1;
}

// The area under the pointer is highlighted when the pointer comes onto its row; a pointer that
// stays where it is leaves the keys in charge.
void follow_pointer(MapScreen& screen) {
    const int row = row_under_pointer(screen);
    if (row == screen.hoveredRow) return;
    screen.hoveredRow = row;
    if (row >= 0 && screen.page_first() + row != screen.highlighted)
        highlight(screen, screen.page_first() + row);
}

KeyCode wait_map_key(MapScreen& screen) {
    for (;;) {
        follow_pointer(screen);
        if (key_waiting()) return read_key(nullptr);
        if (pointer_released(0) || pointer_released(1)) follow_pointer(screen);
    }
}

void repaint_shown_map() {
    read_map(*shownMap);
    draw_map(*shownMap);
}

// Bank Edit for the highlighted area: the menu's area prompts offer it, and each change is drawn
// into the map beneath the menu.
void edit_highlighted(MapScreen& screen) {
    const int16_t screenFirstArea = viewState.screenFirstArea;
    viewState.screenFirstArea = int16_t(screen.highlighted);
    shownMap = &screen;
    bank_edit_repainting(repaint_shown_map);
    shownMap = nullptr;
    viewState.screenFirstArea = screenFirstArea;
    read_map(screen);
    draw_map(screen);
}

// The map's keys; each action returns false when it does not apply (the bell rings).
bool toggle_view(MapScreen& screen) {
    screen.view = screen.view == MapView::Keys ? MapView::Velocities : MapView::Keys;
    draw_map(screen);
    return true;
}

bool move_highlight(MapScreen& screen, int step) {
    const int index = screen.highlighted + step;
    if (index < 0 || index >= screen.area_count()) return false;
    highlight(screen, index);
    return true;
}

// Pages by AreasPerPage, highlighting the first area of the new page.
bool turn_page(MapScreen& screen, int direction) {
    const int first = screen.page_first() + direction * AreasPerPage;
    if (first < 0 || first >= screen.area_count()) return false;
    screen.highlighted = first;
    draw_map(screen);
    return true;
}

struct MapKey {
    KeyCode code;
    bool (*action)(MapScreen&);
};

constexpr MapKey mapKeys[] = {
    {'v', toggle_view},
    {KeyUp, [](MapScreen& screen) { return move_highlight(screen, -1); }},
    {KeyDown, [](MapScreen& screen) { return move_highlight(screen, 1); }},
    {KeyPgUp, [](MapScreen& screen) { return turn_page(screen, -1); }},
    {KeyPgDn, [](MapScreen& screen) { return turn_page(screen, 1); }},
    {'m',
     [](MapScreen& screen) {
         edit_highlighted(screen);
         return true;
     }},
};

} // namespace

void show_bank_map() {
    MapScreen screen;
    screen.glyphs = &screen_glyphs();
    screen.monochrome = bios_video_mode() == 7;
    read_map(screen);
    open_window(0, 0, 80, 25, "", Overlay, &screen.window, panel_colours);
    draw_map(screen);
    screen.hoveredRow = row_under_pointer(screen);
    for (KeyCode key; (key = wait_map_key(screen)) != KeyEsc;) {
        const auto* entry =
            std::find_if(std::begin(mapKeys), std::end(mapKeys),
                         [key](const MapKey& mapKey) { return mapKey.code == key; });
        if (entry == std::end(mapKeys) || !entry->action(screen)) ring_bell();
    }
    close_window(screen.window);
}

} // namespace sonavel
