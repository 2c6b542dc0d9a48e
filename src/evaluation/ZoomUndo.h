#pragma once
// The zoom history of the graph page: the views the user has looked at, at
// most ten, with a current position to step back and forward through them.
// A view is (left set, right set, top value, bottom value) in the argument
// order of the diagram's drawing.
#include <array>
#include <optional>
#include <vector>

using ZoomRect = std::array<double, 4>;

class clsZoomUndo {
 public:
  static constexpr int MaxZooms = 10;

  // Stores a view as the newest entry and makes it current; a view equal to
  // the newest entry is not stored again.
  void Add(double x1, double x2, double y1, double y2);
  // One view back (at the oldest view the same one); nothing when empty.
  std::optional<ZoomRect> Undo();
  // One view forward (at the newest view the same one); nothing when empty.
  std::optional<ZoomRect> Redo();
  // The view at the current position; nothing when empty.
  std::optional<ZoomRect> CurrentZoom() const;
  bool HasRedo() const { return current_ < Count(); }
  bool HasUndo() const { return current_ >= 2; }

  int Count() const { return static_cast<int>(entries_.size()); }
  // Position of the view now shown, 1..Count; 0 when empty.
  int Current() const { return current_; }

 private:
  void RemoveOldestZoom();
  void DiscardRedoZooms();

  std::vector<ZoomRect> entries_;  // oldest first
  int current_ = 0;
};
