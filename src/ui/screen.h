// The text screen: the rectangle text output goes into (the TextArea), its attribute, and the hardware cursor.
#pragma once

#include <cstdint>

struct TextArea {
    int16_t left, top, right, bottom; // absolute, inclusive
    uint8_t attribute;
};

struct CursorState {
    int startLine, endLine; // shape
    int row, column;        // position
};

extern TextArea textArea;

uint16_t detect_video_buffer();
void set_cursor_shape(int start, int end);
void save_cursor(CursorState* state);
void restore_cursor(const CursorState& state);
int cursor_column();
int cursor_row();
void set_cursor(int x, int y);
void scroll_rect(int n, int left, int top, int right, int bottom, int attribute);
void set_text_area(int left, int top, int right, int bottom);
int set_text_attribute(int attribute);
void move_to(int x, int y);
int area_column();
int area_row();
void scroll_text_area(int n);
void clear_text_area(int attribute);
void write_at(int x, int y, const char* text, int attribute, int count);
void put_text(const char* text);
void print_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void draw_frame(int left, int top, int width, int height, int style, int attribute);
void draw_title(int left, int top, int right, const char* title, int attribute);
