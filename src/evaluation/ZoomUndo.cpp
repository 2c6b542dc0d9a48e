#include "evaluation/ZoomUndo.h"

void clsZoomUndo::Add(double x1, double x2, double y1, double y2) {
  const ZoomRect view{x1, x2, y1, y2};
  if (!entries_.empty() && entries_.back() == view) return;
  // The oldest goes first; when the user had stepped back, the views after
  // the current one go as well, so a full history may end shorter.
  if (Count() >= MaxZooms) RemoveOldestZoom();
  if (current_ < Count()) DiscardRedoZooms();
  entries_.push_back(view);
  current_ = Count();
}

std::optional<ZoomRect> clsZoomUndo::Undo() {
  if (entries_.empty()) return std::nullopt;
  if (current_ > 1) --current_;
  return entries_[current_ - 1];
}

std::optional<ZoomRect> clsZoomUndo::Redo() {
  if (entries_.empty()) return std::nullopt;
  if (current_ < Count()) ++current_;
  return entries_[current_ - 1];
}

std::optional<ZoomRect> clsZoomUndo::CurrentZoom() const {
  if (entries_.empty() || current_ < 1) return std::nullopt;
  return entries_[current_ - 1];
}

void clsZoomUndo::RemoveOldestZoom() {
  if (entries_.empty()) return;
  entries_.erase(entries_.begin());
  --current_;
}

void clsZoomUndo::DiscardRedoZooms() {
  while (Count() > current_ && !entries_.empty()) entries_.pop_back();
}
