// The X side of the window test: an X server of the test's own, and a client connection that reads
// the screen and sends pointer events through XTest as a user's mouse would. No X types here, so
// Xlib's macros stay out of the files that include JUCE and GoogleTest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace osk::window_test
{
// Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide; DISPLAY is
// pointed at it. The server ends with this object, or with the test process if that dies first.
class VirtualDisplay
{
public:
    // nullptr, with the reason in whyNot, when no server could be started.
    static std::unique_ptr<VirtualDisplay> start (int width, int height, std::string& whyNot);
    ~VirtualDisplay();

    const std::string& name() const noexcept { return displayName; }

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

private:
    VirtualDisplay (int processId, std::string name) : pid (processId), displayName (std::move (name)) {}

    int pid;
    std::string displayName;
};

struct Box
{
    int x = 0, y = 0, width = 0, height = 0;
};

// What is on the screen, 0xAARRGGBB, row by row, opaque.
struct Pixels
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

struct WindowFacts
{
    bool exists = false;
    bool viewable = false;  // mapped, and all its ancestors too
    bool topLevel = false;  // a child of the root window
    Box onScreen;           // in root (screen) pixels
};

class ScreenClient
{
public:
    // nullptr, with the reason in whyNot, without a display or without the XTest extension.
    static std::unique_ptr<ScreenClient> open (std::string& whyNot);
    ~ScreenClient();

    WindowFacts facts (unsigned long window);

    // The deepest viewable window inside `window` (the largest where windows sit side by side), or 0.
    unsigned long deepestViewableChild (unsigned long window);

    // The screen's pixels in that area (clipped to the screen; empty when nothing could be read).
    Pixels grab (Box area);

    void movePointer (int x, int y);
    void pressButton (bool down);

    ScreenClient (const ScreenClient&) = delete;
    ScreenClient& operator= (const ScreenClient&) = delete;

private:
    explicit ScreenClient (void* display) : connection (display) {}

    void* connection;
};
} // namespace osk::window_test
