// Overlapping framed windows on the text screen, kept as a stack over the base window.
#pragma once

#include <cstdint>

#include "ui/screen.h"

enum WindowKind : int16_t { Overlay = 0, Backdrop = 1, Callout = 2 };

struct ColourSet {
    uint8_t frameStyle, frameAttribute, textAttribute, titleAttribute, highlightAttribute,
        spareAttribute;
};

extern ColourSet menu_colours, panel_colours, dialog_colours, error_colours;
void choose_error_colours(bool monochrome); // called by make_base_window

struct Window {
    char title[42];
    uint8_t pointerCells[2]
                        [2]; // a callout's pointer cells (character, attribute), or what they cover
    uint8_t* saveBuffer;     // width * height cells (character, attribute); null for a Backdrop
    Window* below;
    Window* above;
    Window* previousCurrent;
    uint16_t frameAttribute, textAttribute, titleAttribute, highlightAttribute, spareAttribute;
    int8_t left, top;
    uint8_t width, height;
    uint8_t cursorColumn, cursorRow;
    uint8_t anchorColumn, anchorRow;
    WindowKind kind;
    uint8_t frameStyle;
    CursorState cursorAtOpen;
};

extern Window* baseWindow;
extern Window* currentWindow;
extern Window* topWindow;

// Makes the base window the whole stack (releasing any windows of an earlier run) and current; 1,
// or 0 when no memory.
int make_base_window();
int open_window(int16_t x, int16_t y, int16_t width, int16_t height, const char* title,
                WindowKind kind, Window** handle, const ColourSet& colours);
int close_window(Window* handle);
int select_window(Window* window);
void clear_window(Window* window, int attribute);
