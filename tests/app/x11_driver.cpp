// Drives a program's windows on an X display the way a user and a window
// manager would: waits for a window, closes it politely, clicks, presses keys.
//   x11_driver wait TITLE [MILLISECONDS]   prints "x y width height" of the window
//   x11_driver close TITLE                 asks the window to close (WM_DELETE_WINDOW)
//   x11_driver click X Y                   clicks the left button at a screen point
//   x11_driver key KEYSYM                  presses and releases a key ("End", "Tab")
//   x11_driver color X Y                   prints the colour of a screen pixel as RRGGBB
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Window FindWindow(Display* display, Window parent, const std::string& title) {
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            found = children[i];
        }
        if (name) XFree(name);
        if (!found) found = FindWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

int Usage() {
    std::fprintf(stderr, "usage: x11_driver wait TITLE [MS] | close TITLE | click X Y | key KEYSYM | color X Y\n");
    return 64;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_driver: cannot open the display\n");
        return 1;
    }
    const std::string command = argv[1];
    const Window root = DefaultRootWindow(display);
    int status = 0;
    if (command == "wait") {
        const int milliseconds = argc > 3 ? std::atoi(argv[3]) : 10000;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        Window window = 0;
        while (!(window = FindWindow(display, root, argv[2])) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!window) {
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
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    } else {
        status = Usage();
    }
    XSync(display, False);
    XCloseDisplay(display);
    return status;
}
