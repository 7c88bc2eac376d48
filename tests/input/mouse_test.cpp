#include <gtest/gtest.h>

#include "input/mouse.h"
#include "platform/batch.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "ui/window.h"

namespace {
struct Mouse : ::testing::Test {
    void TearDown() override { batch_finish(); }
};

TEST_F(Mouse, InitFindsTheDriverAndShowsThePointerAtTheOrigin) {
    batch_reset("");
    mouse_device_move(300, 100);
    EXPECT_EQ(pointer_init(), 1);
    EXPECT_EQ(mousePresent, 1);
    EXPECT_EQ(mouseCursorShown, 1);
    EXPECT_TRUE(batch_mouse_cursor_shown());
    EXPECT_EQ(pointer_in_rect(0, 0, 0, 0), 1);
}

TEST_F(Mouse, WithoutADriverItIsEverywhereAndNeverClicked) {
    batch_reset("", {.mousePresent = false});
    EXPECT_EQ(pointer_init(), 0);
    mouse_device_press(0);
    mouse_device_release(0);
    Window window{};
    window.left = 70;
    window.top = 20;
    window.width = 2;
    window.height = 2;
    EXPECT_EQ(pointer_in_rect(10, 10, 10, 10), 1);
    EXPECT_EQ(pointer_in_window(&window), 1);
    EXPECT_EQ(pointer_buttons(), 0);
    EXPECT_EQ(pointer_released(0), 0);
    pointer_cursor(PointerShow);
    EXPECT_EQ(mouseCursorShown, 0);
}

TEST_F(Mouse, CellsAreEightUnitsSquare) {
    batch_reset("");
    pointer_init();
    mouse_set_position(639, 199);
    EXPECT_EQ(pointer_in_rect(79, 24, 79, 24), 1);
    EXPECT_EQ(pointer_in_rect(0, 0, 78, 24), 0);
    mouse_set_position(8, 15);
    EXPECT_EQ(pointer_in_rect(1, 1, 1, 1), 1);

    Window window{};
    window.left = 1;
    window.top = 1;
    window.width = 1;
    window.height = 1;
    EXPECT_EQ(pointer_in_window(&window), 1);
    window.left = 2; // the outer rectangle ends before left + width
    EXPECT_EQ(pointer_in_window(&window), 0);
    window.left = 0;
    window.top = 0;
    EXPECT_EQ(pointer_in_window(&window), 0);
}

TEST_F(Mouse, DrawingBracketsNestAndKeepAHiddenPointerHidden) {
    batch_reset("");
    pointer_init();
    pointer_cursor(PointerHideForDrawing);
    pointer_cursor(PointerHideForDrawing);
    EXPECT_FALSE(batch_mouse_cursor_shown());
    pointer_cursor(PointerShowAfterDrawing);
    EXPECT_FALSE(batch_mouse_cursor_shown());
    pointer_cursor(PointerShowAfterDrawing);
    EXPECT_TRUE(batch_mouse_cursor_shown());

    pointer_cursor(PointerHide);
    EXPECT_EQ(mouseCursorShown, 0);
    pointer_cursor(PointerHideForDrawing);
    pointer_cursor(PointerShowAfterDrawing);
    EXPECT_FALSE(batch_mouse_cursor_shown());
}

TEST_F(Mouse, TwoReleasesBetweenQueriesAreOneClick) {
    batch_reset("");
    pointer_init();
    for (int i = 0; i < 2; i++) {
        mouse_device_press(0);
        mouse_device_release(0);
    }
    EXPECT_EQ(pointer_buttons(), 0);
    EXPECT_EQ(pointer_released(1), 0);
    EXPECT_EQ(pointer_released(0), 1);
    EXPECT_EQ(pointer_released(0), 0);
}

TEST_F(Mouse, ButtonsReadWhileDown) {
    batch_reset("");
    pointer_init();
    mouse_device_press(1);
    EXPECT_EQ(pointer_buttons(), 2);
    mouse_device_press(0);
    EXPECT_EQ(pointer_buttons(), 3);
}
} // namespace
