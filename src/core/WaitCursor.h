#pragma once
// The hourglass pointer while a lengthy step runs: a guard object held as a
// local variable. Show() puts up the wait pointer; when the object goes out of
// scope the pointer that was there before returns. Guards nest: each restores
// what it found, so the outermost brings back the original pointer.
class clsWaitCursor {
 public:
  clsWaitCursor() = default;
  ~clsWaitCursor();
  clsWaitCursor(const clsWaitCursor&) = delete;
  clsWaitCursor& operator=(const clsWaitCursor&) = delete;

  // Shows the wait pointer. A second call on the same guard changes nothing.
  void Show();
  bool IsShown() const { return shown_; }

 private:
  bool shown_ = false;
};
