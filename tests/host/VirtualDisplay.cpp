// Xvfb, and a plain Xlib client with XTest for the window test.
#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <chrono>
#include <thread>

namespace osk::window_test
{
namespace
{
// Gives the first match in PATH order as folder plus "/" plus program, or an empty string when no
// folder has it. Callers take the empty string to mean "not installed".
std::string findProgramOnPath (const std::string& program)
{
    const char* path = std::getenv ("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";

    // For "/a:/b" the passes start at 0 and 3; the next start is 6, past the size of 5, which ends
    // the loop.
    for (std::size_t start = 0; start <= folders.size();)
    {
        // find gives npos for the last folder, which has no colon after it; min turns that into
        // the end of the string.
        const auto end = std::min (folders.find (':', start), folders.size());
        const auto candidate = folders.substr (start, end - start) + "/" + program;
        struct stat status {};

        // Empty PATH entries are skipped, so the current folder is not searched through them. The
        // regular-file test matters because a folder can pass the X_OK check as well.
        if (end > start && ::stat (candidate.c_str(), &status) == 0 && S_ISREG (status.st_mode) && ::access (candidate.c_str(), X_OK) == 0)
            return candidate;

        start = end + 1;
    }

    return {};
}

// Asks with SIGTERM, then polls up to 100 times 50 ms, about five seconds, before SIGKILL. The
// final waitpid blocks, so the killed child is collected and leaves no zombie.
void endProcess (int pid)
{
    ::kill (pid, SIGTERM);

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
}

Display* asDisplay (void* connection) { return static_cast<Display*> (connection); }

// Requests about windows that vanish meanwhile fail; the callers check what they get back, so an
// error must not end the process (Xlib's default handler would).
int ignoreError (Display*, XErrorEvent*) { return 0; }
} // namespace

//==============================================================================
std::string findProgram (const std::string& name)
{
    return findProgramOnPath (name);
}

// Null with a reason in whyNot means the program was not found or the fork failed. A failing
// execve happens in the child, so it still returns an object here, whose process ends with status
// 127.
std::unique_ptr<BackgroundProgram> BackgroundProgram::start (const std::vector<std::string>& command,
                                                             const std::vector<std::string>& addedEnvironment,
                                                             const std::string& logFile, std::string& whyNot)
{
    const auto program = command.empty() ? std::string() : findProgramOnPath (command.front());

    if (program.empty())
    {
        whyNot = (command.empty() ? std::string ("no program") : command.front()) + " is not installed";
        return nullptr;
    }

    // execve wants an array of char* closed by a null pointer. The pointers refer to the strings
    // in command, which must stay unchanged until the fork.
    std::vector<char*> arguments;
    for (const auto& word : command)
        arguments.push_back (const_cast<char*> (word.c_str()));
    arguments.push_back (nullptr);

    // The child's environment made before the fork: between fork and exec only calls that are safe
    // in a threaded program may run. An added variable replaces one of the same name.
    std::vector<std::string> variables (addedEnvironment);
    for (char** inherited = environ; *inherited != nullptr; ++inherited)
    {
        const std::string variable (*inherited);
        // The name keeps its "=", so an added "DISPLAY=:50" replaces "DISPLAY=:0" but leaves a
        // variable such as "DISPLAY_X=1" alone.
        const auto name = variable.substr (0, variable.find ('=') + 1);
        const bool replaced = std::any_of (addedEnvironment.begin(), addedEnvironment.end(),
                                           [&] (const std::string& added) { return added.rfind (name, 0) == 0; });
        if (! replaced)
            variables.push_back (variable);
    }

    // Pointers are taken only now that variables is complete: growing the vector could move its
    // strings and leave earlier pointers dangling.
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back (variable.data());
    environment.push_back (nullptr);

    // Parent and child both call setpgid, so the group exists whichever of them runs first. The
    // destructor relies on that group, whose id equals pid.
    const int pid = ::fork();

    if (pid == 0)
    {
        ::setpgid (0, 0);
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);

        // The log is emptied on each start and takes both output streams. If it cannot be opened,
        // the child keeps the streams it inherited.
        if (const int log = ::open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); log >= 0)
        {
            ::dup2 (log, STDOUT_FILENO);
            ::dup2 (log, STDERR_FILENO);
        }

        if (const int nothing = ::open ("/dev/null", O_RDONLY); nothing >= 0)
            ::dup2 (nothing, STDIN_FILENO);

        ::execve (program.c_str(), arguments.data(), environment.data());
        ::_exit (127);
    }

    if (pid < 0)
    {
        whyNot = "could not start " + program;
        return nullptr;
    }

    ::setpgid (pid, pid);
    return std::unique_ptr<BackgroundProgram> (new BackgroundProgram (pid));
}

// A negative pid addresses the whole process group. The group is asked to end first, then
// endProcess waits for the leader, and the last SIGKILL takes down members that ignored SIGTERM.
BackgroundProgram::~BackgroundProgram()
{
    ::kill (-pid, SIGTERM); // its children too
    endProcess (pid);
    ::kill (-pid, SIGKILL);
}

bool BackgroundProgram::isRunning()
{
    // With WNOHANG, 0 means the child has not ended. A call that finds it ended also collects its
    // status; later calls get -1, so the answer stays false.
    return ::waitpid (pid, nullptr, WNOHANG) == 0;
}

//==============================================================================
// Display numbers from 50 on: a program the tests run without a display (DISPLAY empty) looks for
// :0, and must not find a test's server there, which may end while it is connected.
std::unique_ptr<VirtualDisplay> VirtualDisplay::start (int width, int height, std::string& whyNot)
{
    const auto server = findProgramOnPath ("Xvfb");

    if (server.empty())
    {
        whyNot = "Xvfb is not installed (tools/install-deps.sh installs it)";
        return nullptr;
    }

    // Tries up to 100 numbers in turn, since another server may hold some of them. After a
    // complete failure whyNot holds the reason of the last attempt.
    for (int number = firstDisplayNumber; number < firstDisplayNumber + 100; ++number)
        if (auto display = startAt (server, number, width, height, whyNot))
            return display;

    return nullptr;
}

// Starts one server and waits until it reports its display through a pipe. On success DISPLAY is
// set for this whole process, so ScreenClient::open and programs started later through
// BackgroundProgram find this server.
std::unique_ptr<VirtualDisplay> VirtualDisplay::startAt (const std::string& server, int displayNumber, int width, int height, std::string& whyNot)
{
    int ready[2];

    if (::pipe (ready) != 0)
    {
        whyNot = "no pipe for Xvfb's display number";
        return nullptr;
    }

    // A width of 1280 and a height of 800 give "1280x800x24", the last number being the colour
    // depth.
    const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
    // The write end is passed by its number. pipe leaves its descriptors open across exec, so the
    // number is valid in the server too.
    const auto displayFd = std::to_string (ready[1]);
    const int pid = ::fork();

    if (pid == 0)
    {
        // The server must not outlive a test that crashes.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        ::close (ready[0]);

        if (const int quiet = ::open ("/dev/null", O_WRONLY); quiet >= 0)
        {
            ::dup2 (quiet, STDOUT_FILENO);
            ::dup2 (quiet, STDERR_FILENO);
        }

        // With -noreset the server keeps its state when the last client disconnects, so clients
        // can come and go during a test.
        const auto display = ":" + std::to_string (displayNumber);
        ::execl (server.c_str(), "Xvfb", display.c_str(), "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
        ::_exit (127);
    }

    ::close (ready[1]);

    if (pid < 0)
    {
        ::close (ready[0]);
        whyNot = "could not start Xvfb";
        return nullptr;
    }

    // Xvfb writes the number it took once it accepts connections.
    std::string number;
    // The steady clock keeps the 30 seconds independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    // The newline marks the number as complete; a read may deliver only part of it.
    while (number.find ('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
    {
        pollfd waiting { ready[0], POLLIN, 0 };

        // The short timeout of 200 ms brings the loop back to its deadline check even when the
        // server stays silent.
        if (::poll (&waiting, 1, 200) <= 0)
            continue;

        char buffer[16];
        // The parent has closed its own write end, so once the server is gone read returns 0
        // instead of waiting on.
        const auto count = ::read (ready[0], buffer, sizeof (buffer));

        if (count <= 0)
            break; // the server ended without a display

        number.append (buffer, static_cast<std::size_t> (count));
    }

    ::close (ready[0]);

    // Reached on a timeout as well as on an early end of the server; endProcess covers both by
    // stopping or merely collecting the child.
    if (number.find ('\n') == std::string::npos)
    {
        endProcess (pid);
        whyNot = "Xvfb did not come up";
        return nullptr;
    }

    // "50" and a newline become ":50".
    auto name = ":" + number.substr (0, number.find ('\n'));
    ::setenv ("DISPLAY", name.c_str(), 1);
    return std::unique_ptr<VirtualDisplay> (new VirtualDisplay (pid, std::move (name)));
}

// Close every ScreenClient on this server first: Xlib ends the process when it finds a connection
// broken, and the error handler set in open does not cover that.
VirtualDisplay::~VirtualDisplay()
{
    endProcess (pid);
}

//==============================================================================
std::unique_ptr<ScreenClient> ScreenClient::open (std::string& whyNot)
{
    // A null name makes Xlib read DISPLAY, so the display has to be started before this call.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        const char* name = std::getenv ("DISPLAY");
        whyNot = std::string ("cannot open the X display ") + (name != nullptr ? name : "(DISPLAY is not set)");
        return nullptr;
    }

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // The key, pointer and button methods send their input through XTest, so a server without it
    // is refused here.
    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (display);
        whyNot = "the X server has no XTest extension";
        return nullptr;
    }

    const auto visual = DefaultVisual (display, DefaultScreen (display));

    if (DefaultDepth (display, DefaultScreen (display)) < 24 || visual->c_class != TrueColor)
    {
        XCloseDisplay (display);
        whyNot = "the X screen is not 24-bit true colour";
        return nullptr;
    }

    // Xlib has one error handler per process, so this applies to other Xlib connections in the
    // process as well.
    XSetErrorHandler (ignoreError);
    return std::unique_ptr<ScreenClient> (new ScreenClient (display));
}

ScreenClient::~ScreenClient()
{
    XCloseDisplay (asDisplay (connection));
}

// The window may vanish between any two requests. Each failure returns the untouched result, and
// exists is set only after all three requests have succeeded.
WindowFacts ScreenClient::facts (unsigned long window)
{
    auto* display = asDisplay (connection);
    WindowFacts result;
    XWindowAttributes attributes {};

    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return result;

    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return result;

    // Only root and parent are wanted here, but Xlib allocated the list of children and the caller
    // must free it.
    if (children != nullptr)
        XFree (children);

    int x = 0, y = 0;
    Window child = 0;

    // The position in attributes is relative to the parent, so the window's origin is translated
    // to the root. Without borders, a window at 10,20 inside a frame at 100,50 gives 110,70.
    if (XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child) == 0)
        return result;

    result.exists = true;
    // IsViewable also requires all ancestors to be mapped; a mapped window in an unmapped parent
    // does not count.
    result.viewable = attributes.map_state == IsViewable;
    result.topLevel = parent == root;
    result.onScreen = { x, y, attributes.width, attributes.height };
    return result;
}

// Follows the viewable child with the largest area at each level and returns the last one reached,
// or 0 when the window has none. Smaller siblings are not searched, even if they nest deeper.
unsigned long ScreenClient::deepestViewableChild (unsigned long window)
{
    auto* display = asDisplay (connection);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;

    unsigned long largest = 0;
    long largestArea = -1;

    // The strict comparison keeps the first of equally large children, which is the lowest in
    // stacking order, as XQueryTree lists them bottom to top.
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && static_cast<long> (attributes.width) * attributes.height > largestArea)
        {
            largest = children[i];
            largestArea = static_cast<long> (attributes.width) * attributes.height;
        }
    }

    if (children != nullptr)
        XFree (children);

    if (largest == 0)
        return 0;

    const auto deeper = deepestViewableChild (largest);
    return deeper != 0 ? deeper : largest;
}

// Copies the part of area that lies on the screen, so the result can be smaller than asked for; it
// stays empty when nothing overlaps or the image cannot be fetched.
Pixels ScreenClient::grab (Box area)
{
    auto* display = asDisplay (connection);
    const auto root = DefaultRootWindow (display);
    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    const int screenHeight = DisplayHeight (display, DefaultScreen (display));
    // An area at x -10 with width 100 gives left 0 and right 90: the result is 90 wide and its
    // first column is screen column 0.
    const int left = std::max (area.x, 0), top = std::max (area.y, 0);
    const int right = std::min (area.x + area.width, screenWidth), bottom = std::min (area.y + area.height, screenHeight);
    Pixels pixels;

    if (right <= left || bottom <= top)
        return pixels;

    // Everything the other clients sent is drawn before the server answers this request.
    XSync (display, False);
    auto* image = XGetImage (display, root, left, top, static_cast<unsigned int> (right - left),
                             static_cast<unsigned int> (bottom - top), AllPlanes, ZPixmap);

    if (image == nullptr)
        return pixels;

    // Shifts the channel down to bit 0 and scales it to 0..255. With mask 0xf800, the value 0x8000
    // becomes 16 of 31, and 16 * 255 / 31 gives 131. An empty mask must return early, or the shift
    // loop would not end.
    const auto channel = [] (unsigned long value, unsigned long mask) {
        if (mask == 0)
            return 0ul;
        while ((mask & 1ul) == 0)
            value >>= 1, mask >>= 1;
        return (value & mask) * 255ul / mask;
    };

    pixels.width = right - left;
    pixels.height = bottom - top;
    pixels.argb.resize (static_cast<std::size_t> (pixels.width) * static_cast<std::size_t> (pixels.height));

    // Xvfb's 24-bit screen is 0x00RRGGBB in 32-bit words: read whole rows, far quicker than pixel by pixel.
    const bool wordsOfRgb = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000ul
                            && image->green_mask == 0xff00ul && image->blue_mask == 0xfful;

    // wordsOfRgb is part of both loop conditions, so only one of the two loops runs. Source rows
    // are stepped by bytes_per_line, which may include padding.
    for (int y = 0; y < pixels.height && wordsOfRgb; ++y)
    {
        auto* row = pixels.argb.data() + static_cast<std::size_t> (y) * static_cast<std::size_t> (pixels.width);
        std::memcpy (row, image->data + static_cast<std::ptrdiff_t> (y) * image->bytes_per_line,
                     static_cast<std::size_t> (pixels.width) * sizeof (std::uint32_t));

        // The top byte carries no colour at this depth; it is set to opaque so both paths give the
        // same ARGB form.
        for (int x = 0; x < pixels.width; ++x)
            row[x] |= 0xff000000u;
    }

    for (int y = 0; y < pixels.height && ! wordsOfRgb; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto value = XGetPixel (image, x, y);
            const auto red = channel (value, image->red_mask);
            const auto green = channel (value, image->green_mask);
            const auto blue = channel (value, image->blue_mask);
            pixels.argb[static_cast<std::size_t> (y) * static_cast<std::size_t> (pixels.width) + static_cast<std::size_t> (x)]
                = static_cast<std::uint32_t> (0xff000000ul | (red << 16) | (green << 8) | blue);
        }
    }

    XDestroyImage (image);
    return pixels;
}

// Walks the whole tree and lets later matches overwrite earlier ones. Of nested windows with
// exactly this size the innermost wins, and of siblings the one stacked higher.
unsigned long ScreenClient::findViewable (int width, int height)
{
    auto* display = asDisplay (connection);
    unsigned long found = 0;

    const std::function<void (Window)> visit = [&] (Window window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            // Skipping the whole branch loses nothing, because a window below an unviewable one
            // cannot be viewable.
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            if (attributes.width == width && attributes.height == height)
                found = children[i];

            visit (children[i]);
        }

        if (children != nullptr)
            XFree (children);
    };

    visit (DefaultRootWindow (display));
    return found;
}

// Returns the first viewable window whose WM_NAME begins with prefix, or 0. A parent is checked
// before its children, and unlike findViewable the walk stops at the first match.
unsigned long ScreenClient::findNamed (const std::string& prefix)
{
    auto* display = asDisplay (connection);
    unsigned long found = 0;

    const std::function<void (Window)> visit = [&] (Window window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (found != 0 || XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return;

        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes attributes {};
            char* name = nullptr;

            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                && XFetchName (display, children[i], &name) != 0 && name != nullptr)
            {
                if (std::string (name).rfind (prefix, 0) == 0)
                    found = children[i];

                XFree (name);
            }

            // After a match this call returns at once through the found check at the top of visit,
            // and the loop ends too, so each level still frees its list.
            visit (children[i]);
        }

        if (children != nullptr)
            XFree (children);
    };

    visit (DefaultRootWindow (display));
    return found;
}

// Climbs from window towards the root and returns the first one carrying WM_STATE, the property a
// window manager puts on a program's own top-level window. Returns 0 if the climb ends without
// one.
unsigned long ScreenClient::clientWindowOf (unsigned long window)
{
    auto* display = asDisplay (connection);
    // True asks only for an existing atom. If no client has created it, no window can have the
    // property, and the loop is not entered.
    const auto wmState = XInternAtom (display, "WM_STATE", True);

    while (window != 0 && wmState != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (display, window, wmState, 0, 2, False, AnyPropertyType, &type, &format, &items, &remaining, &data) == Success)
        {
            if (data != nullptr)
                XFree (data);

            // The request succeeds for a missing property too; only a type other than None shows
            // that it is there.
            if (type != None)
                return window;
        }

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;

        if (children != nullptr)
            XFree (children);

        // The root is not examined: reaching it sets window to 0 and ends the loop.
        window = parent == root ? 0 : parent;
    }

    return 0;
}

// XSync waits until the server has handled the request, not until the window's program has reacted
// or redrawn.
void ScreenClient::resize (unsigned long window, int width, int height)
{
    auto* display = asDisplay (connection);
    XResizeWindow (display, window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
    XSync (display, False);
}

// Sends one press or one release, so each press needs a matching call with down false. An unknown
// name gives keycode 0 and sends nothing. The keycode names a physical key, so "A" alone would
// press the same key as "a".
void ScreenClient::key (const char* name, bool down)
{
    auto* display = asDisplay (connection);
    const auto code = XKeysymToKeycode (display, XStringToKeysym (name));

    if (code != 0)
        XTestFakeKeyEvent (display, code, down ? True : False, CurrentTime);

    XSync (display, False);
}

// Letters and digits, as the names X gives their keys; capitals with Shift.
void ScreenClient::type (const std::string& text)
{
    for (const char c : text)
    {
        // The casts to unsigned char are needed because isupper and tolower are undefined for
        // negative char values.
        const bool capital = std::isupper (static_cast<unsigned char> (c)) != 0;
        const std::string name (1, static_cast<char> (std::tolower (static_cast<unsigned char> (c))));

        // "Ab" becomes Shift_L down, a down, a up, Shift_L up, b down, b up; Shift is released
        // before the next letter.
        if (capital)
            key ("Shift_L", true);

        key (name.c_str(), true);
        key (name.c_str(), false);

        if (capital)
            key ("Shift_L", false);
    }
}

// The position is absolute, in pixels of the default screen, like the onScreen box from facts.
void ScreenClient::movePointer (int x, int y)
{
    auto* display = asDisplay (connection);
    XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
    XSync (display, False);
}

// A click takes two calls, down and then up, at the pointer's current place. Calling movePointer
// between them makes a drag.
void ScreenClient::pressButton (bool down, int button)
{
    auto* display = asDisplay (connection);
    XTestFakeButtonEvent (display, static_cast<unsigned int> (button), down ? True : False, CurrentTime);
    XSync (display, False);
}
} // namespace osk::window_test
