#pragma once
// The window's event loop.  The game's main window implements
// WindowEvents; the platform calls it for every event and, while the idle
// handler is installed, calls OnIdle whenever no event is pending.

namespace vantorix {

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnActivate() = 0;
  // The window is asked to close; after this returns the loop ends.
  virtual void OnCloseQuery() = 0;
  // key is a code from platform/keys.h.
  virtual void OnKeyDown(int key, ShiftState shift) = 0;
  virtual void OnKeyUp(int key, ShiftState shift) = 0;
  // A typed character (8-bit text), after key-down.
  virtual void OnKeyPress(char ch) = 0;
  // Positions are in back-surface pixels.
  virtual void OnMouseDown(MouseButton button, int x, int y) = 0;
  virtual void OnMouseUp(MouseButton button, int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  // Set done to false to be called again as soon as no event is pending.
  virtual void OnIdle(bool& done) = 0;
  // After an OnIdle that set done to false: how many milliseconds the loop
  // may wait for an event before calling OnIdle again.  0: call it at once.
  virtual int IdleWaitMs() { return 0; }
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Shows the window, activates it (OnActivate) and runs until the window
  // closes.  OnCloseQuery runs once before Run returns.
  virtual void Run(WindowEvents& events) = 0;
  virtual void SetIdleHandlerInstalled(bool installed) = 0;
  // Asks the window to close, as the system's close button does.
  virtual void Close() = 0;
};

}  // namespace vantorix
