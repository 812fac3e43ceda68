#pragma once
// What the window of the current GL context shows on the X display now, read back from the
// display itself: what the player sees, not what is still being drawn.
namespace owl::test {

// The pixels of the window's `width` x `height` corner whose every channel is above 223;
// -1 when the window is not on an X display.
int whitePixelsShown(int width, int height);

}  // namespace owl::test
