/* Asks every top-level window with the given name to close, the way a
 * window manager does when the user clicks the close button: it sends
 * WM_DELETE_WINDOW.  Under a bare X server there is no window manager to
 * do it.  Usage: close_window NAME.  Exit 0 when at least one window was
 * asked, 1 when none has that name. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static int ask_to_close(Display* display, Window window, const char* name) {
  int asked = 0;
  char* window_name = NULL;
  if (XFetchName(display, window, &window_name) && window_name) {
    if (strcmp(window_name, name) == 0) {
      XEvent event;
      memset(&event, 0, sizeof event);
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
      asked = 1;
    }
    XFree(window_name);
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) asked |= ask_to_close(display, children[i], name);
    if (children) XFree(children);
  }
  return asked;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: close_window NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "close_window: no X display\n");
    return 2;
  }
  int asked = ask_to_close(display, DefaultRootWindow(display), argv[1]);
  XFlush(display);
  XCloseDisplay(display);
  return asked ? 0 : 1;
}
