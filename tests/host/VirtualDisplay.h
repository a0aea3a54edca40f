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

    static constexpr int firstDisplayNumber = 50;
    static std::unique_ptr<VirtualDisplay> startAt (const std::string& server, int displayNumber, int width, int height, std::string& whyNot);

    int pid;
    std::string displayName;
};

// A program's full path from PATH, or empty.
std::string findProgram (const std::string& name);

// A program of the test's own (a host, a window manager, a sound server) in a process group of its
// own, its output in a log file, with variables added to the test's environment. The whole group
// ends with this object, or with the test process if that dies first.
class BackgroundProgram
{
public:
    // nullptr, with the reason in whyNot, when it could not be started.
    static std::unique_ptr<BackgroundProgram> start (const std::vector<std::string>& command, const std::vector<std::string>& addedEnvironment,
                                                     const std::string& logFile, std::string& whyNot);
    ~BackgroundProgram();

    bool isRunning();
    int id() const noexcept { return pid; }

    BackgroundProgram (const BackgroundProgram&) = delete;
    BackgroundProgram& operator= (const BackgroundProgram&) = delete;

private:
    explicit BackgroundProgram (int processId) : pid (processId) {}

    int pid;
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

    // The deepest viewable window of exactly that size anywhere on the screen, or 0.
    unsigned long findViewable (int width, int height);

    // A viewable window whose name (its title) starts with `prefix`, or 0.
    unsigned long findNamed (const std::string& prefix);

    // The application's top-level window that holds `window` (the one a window manager manages,
    // marked with WM_STATE, inside the manager's frame), or 0.
    unsigned long clientWindowOf (unsigned long window);

    // What a window manager does when the user drags a window's corner.
    void resize (unsigned long window, int width, int height);

    void movePointer (int x, int y);
    void pressButton (bool down, int button = 1);

    // Keys as a keyboard types them: a key by its X name ("Return", "Shift_L"), or plain text.
    void key (const char* name, bool down);
    void type (const std::string& text);

    ScreenClient (const ScreenClient&) = delete;
    ScreenClient& operator= (const ScreenClient&) = delete;

private:
    explicit ScreenClient (void* display) : connection (display) {}

    void* connection;
};
} // namespace osk::window_test
