// The optional mouse: cells of 8 x 8 mouse units; without a driver every answer says "everywhere,
// never clicked".
#pragma once

struct Window;

extern int mousePresent;
extern int mouseCursorShown;

enum PointerRequest {
    PointerHide = 0,
    PointerShow = 1,
    PointerHideForDrawing = 2,
    PointerShowAfterDrawing = 3
};

int pointer_init();
void pointer_cursor(int request);
int pointer_in_rect(int left, int top, int right, int bottom);
int pointer_in_window(const Window* window);
int pointer_buttons();
int pointer_released(int button);
