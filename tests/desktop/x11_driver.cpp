// Drives a program's windows on an X display the way a user and a window
// manager would: waits for a window, closes it politely, clicks, presses keys.
//   x11_driver wait TITLE [MILLISECONDS]   prints "x y width height" of the window
//   x11_driver focused TITLE [MILLISECONDS] waits until the window has the keyboard focus
//   x11_driver close TITLE [MILLISECONDS]  asks the window to close (WM_DELETE_WINDOW); given a time,
//                                          waits until no window with the title is mapped
//   x11_driver click X Y                   clicks the left button at a screen point
//   x11_driver key KEYSYM[+KEYSYM...]      presses keys together, then releases them ("End", "Control_L+a")
//   x11_driver type TEXT                   types printable ASCII text, with Shift where a character needs it
//   x11_driver color X Y                   prints the colour of a screen pixel as RRGGBB
//   x11_driver grab TITLE FILE             writes what the window shows as a binary PPM picture
//   x11_driver outer TITLE                 prints "x y width height" of the window with the frame
//                                          that the window manager reports (_NET_FRAME_EXTENTS)
//   x11_driver drag X1 Y1 X2 Y2            presses the left button at one screen point, releases it at another
//   x11_driver manager [MILLISECONDS]      waits until a window manager runs (_NET_SUPPORTING_WM_CHECK)
//   x11_driver COMMAND then COMMAND ...    runs the commands one after another until one fails
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window's title in UTF-8: _NET_WM_NAME, which holds any character, or
// else WM_NAME, which holds Latin-1 only.
std::string TitleOf(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), items);
    } else {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) title = name;
        if (name) XFree(name);
    }
    if (data) XFree(data);
    return title;
}

// The viewable window with this title below `parent`. Nothing below a window
// that is not viewable is viewable either, so its subtree is passed over:
// most of a window manager's windows are its hidden menus and pop-ups, and
// each look at a window waits for the server, which a busy machine makes
// slow.
Window FindWindow(Display* display, Window parent, const std::string& title) {
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        found = TitleOf(display, children[i]) == title ? children[i] : FindWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// Other programs' windows come and go while the driver lists them: one that
// is destroyed between the listing and the reading of its title simply does
// not count. Xlib's own handler would end the driver on it, which made a
// "wait" fail at random right after a program had closed.
XErrorHandler defaultErrorHandler = nullptr;

int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return defaultErrorHandler(display, error);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: x11_driver wait TITLE [MS] | focused TITLE [MS] | close TITLE [MS] | click X Y | key KEYSYM[+KEYSYM...] | type TEXT | "
                 "color X Y | grab TITLE FILE | outer TITLE | drag X1 Y1 X2 Y2 | manager [MS], "
                 "joined by \"then\"\n");
    return 64;
}

// The first `count` 32-bit items of a window's CARDINAL or WINDOW property.
bool ReadLongs(Display* display, Window window, const char* property, Atom type, long* values, unsigned long count) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, static_cast<long>(count), False,
                           type, &actualType, &format, &items, &after, &data) == Success &&
        actualType == type && format == 32 && items == count;
    if (read) std::memcpy(values, data, count * sizeof(long));
    if (data) XFree(data);
    return read;
}

// Waits until `found` is true or `milliseconds` have passed; returns `found`.
template <typename Found>
bool WaitFor(int milliseconds, Found&& found) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!found() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return found();
}

void PressKeys(Display* display, const std::vector<KeySym>& keys) {
    std::vector<KeyCode> codes;
    for (const KeySym key : keys) codes.push_back(XKeysymToKeycode(display, key));
    for (const KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XSync(display, False);
}

// Latin-1 keysyms are the characters' own codes; Shift is needed where the
// key's unshifted symbol is another one.
void TypeCharacter(Display* display, char c) {
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display, keysym);
    std::vector<KeySym> keys{keysym};
    if (XkbKeycodeToKeysym(display, code, 0, 0) != keysym) keys.insert(keys.begin(), XK_Shift_L);
    PressKeys(display, keys);
}

bool WriteWindowPicture(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return false;
    FILE* file = std::fopen(path, "wb");
    bool written = file && std::fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height) > 0;
    for (int y = 0; written && y < attributes.height; ++y) {
        for (int x = 0; written && x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel)};
            written = std::fwrite(rgb, 1, 3, file) == 3;
        }
    }
    if (file && std::fclose(file) != 0) written = false;
    XDestroyImage(image);
    return written;
}

// One command: its name in argv[1], its arguments after it.
int Act(Display* display, int argc, char* argv[]) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const Window root = DefaultRootWindow(display);
    int status = 0;
    if (command == "wait") {
        Window window = 0;
        if (!WaitFor(argc > 3 ? std::atoi(argv[3]) : 10000,
                     [&] { return (window = FindWindow(display, root, argv[2])) != 0; })) {
            std::fprintf(stderr, "x11_driver: no window \"%s\"\n", argv[2]);
            status = 1;
        } else {
            int x = 0, y = 0;
            Window child;
            XWindowAttributes attributes;
            XGetWindowAttributes(display, window, &attributes);
            XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
            std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
        }
    } else if (command == "focused") {
        auto hasFocus = [&] {
            const Window window = FindWindow(display, root, argv[2]);
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            return window && focus == window;
        };
        if (!WaitFor(argc > 3 ? std::atoi(argv[3]) : 10000, hasFocus)) {
            std::fprintf(stderr, "x11_driver: \"%s\" has no focus\n", argv[2]);
            status = 1;
        }
    } else if (command == "close") {
        const Window window = FindWindow(display, root, argv[2]);
        if (!window) {
            std::fprintf(stderr, "x11_driver: no window \"%s\"\n", argv[2]);
            status = 1;
        } else {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            // Waiting here spares the caller a driver started anew for each
            // look, which a busy machine makes slow.
            if (argc > 3 && !WaitFor(std::atoi(argv[3]), [&] { return FindWindow(display, root, argv[2]) == 0; })) {
                std::fprintf(stderr, "x11_driver: \"%s\" is still there\n", argv[2]);
                status = 1;
            }
        }
    } else if (command == "click" && argc == 4) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else if (command == "color" && argc == 4) {
        XImage* pixel = XGetImage(display, root, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1, AllPlanes, ZPixmap);
        if (!pixel) {
            status = 1;
        } else {
            std::printf("%06lx\n", XGetPixel(pixel, 0, 0) & 0xFFFFFF);
            XDestroyImage(pixel);
        }
    } else if (command == "key") {
        std::vector<KeySym> keys;
        std::string chord = argv[2];
        for (size_t start = 0; start <= chord.size();) {
            const size_t end = std::min(chord.find('+', start), chord.size());
            keys.push_back(XStringToKeysym(chord.substr(start, end - start).c_str()));
            start = end + 1;
        }
        PressKeys(display, keys);
    } else if (command == "type") {
        for (const char* c = argv[2]; *c; ++c) TypeCharacter(display, *c);
    } else if (command == "grab" && argc == 4) {
        const Window window = FindWindow(display, root, argv[2]);
        if (!window || !WriteWindowPicture(display, window, argv[3])) {
            std::fprintf(stderr, "x11_driver: cannot grab \"%s\"\n", argv[2]);
            status = 1;
        }
    } else if (command == "outer") {
        // The client window's place on the screen, widened by the frame's
        // left, right, top and bottom widths.
        const Window window = FindWindow(display, root, argv[2]);
        long frame[4] = {};
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child;
        if (!window || !ReadLongs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, frame, 4) ||
            !XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
            std::fprintf(stderr, "x11_driver: no frame of \"%s\"\n", argv[2]);
            status = 1;
        } else {
            std::printf("%ld %ld %ld %ld\n", x - frame[0], y - frame[2], attributes.width + frame[0] + frame[1],
                        attributes.height + frame[2] + frame[3]);
        }
    } else if (command == "drag" && argc == 6) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeMotionEvent(display, -1, std::atoi(argv[4]), std::atoi(argv[5]), CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else if (command == "manager") {
        long check = 0;
        if (!WaitFor(argc > 2 ? std::atoi(argv[2]) : 10000,
                     [&] { return ReadLongs(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1); })) {
            std::fprintf(stderr, "x11_driver: no window manager\n");
            status = 1;
        }
    } else {
        status = Usage();
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_driver: cannot open the display\n");
        return 1;
    }
    defaultErrorHandler = XSetErrorHandler(IgnoreVanishedWindows);
    // Commands joined by "then" share this one process: on a busy machine a
    // driver started anew for each would make the steps far apart.
    int status = 0;
    for (int first = 1; first < argc && status == 0;) {
        int end = first;
        while (end < argc && std::strcmp(argv[end], "then") != 0) ++end;
        // The word before the command stands where a program's name would.
        status = Act(display, end - first + 1, argv + first - 1);
        XSync(display, False);
        first = end + 1;
    }
    XCloseDisplay(display);
    return status;
}
