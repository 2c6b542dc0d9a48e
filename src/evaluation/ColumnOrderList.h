#pragma once
// The list of the column order dialog, apart from its window: one entry per
// element of the shared column order, moved by four buttons or dragged with
// the mouse one place at a time. Only Commit() writes St().ColumnOrder.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class ColumnOrderList {
 public:
  struct Entry {
    QString text;
    int16_t code = 0;
  };

  // The four move buttons, by their index.
  enum MoveButton { MoveToTop = 0, MoveToEnd = 1, MoveUp = 2, MoveDown = 3 };

  // The text of one column: the symbol of a quantity, the name of a special
  // column, empty for any other code.
  static QString EntryText(int code);

  // Filled from St().ColumnOrder, nothing selected, no drag under way.
  void Load();
  // St().ColumnOrder := the codes in list order.
  void Commit() const;

  const std::vector<Entry>& Entries() const { return entries_; }
  int Count() const { return int(entries_.size()); }
  // The selected entry, -1 for none.
  int Selected() const { return selected_; }
  void Select(int index);

  // Moves the entry at from so that it stands before the entry that was at
  // target (-1: after the last entry) and selects it there. Nothing happens
  // for from below 0, a target outside -1..Count() or a target that would
  // leave the entry where it is.
  void MoveListItem(int from, int target);
  // A click on move button index, on the selected entry.
  void MoveButtonClicked(int index);

  // The mouse on the list. Pressed: the selected entry becomes the drag
  // source. Moved with a button held: the selection has followed the mouse
  // to index; the dragged entry moves there, and the entries between move
  // one place towards where it came from. Released: the drag ends.
  void MouseDown();
  void MouseMove(int index, bool buttonHeld);
  void MouseUp();
  bool Dragging() const { return dragSource_.has_value(); }

 private:
  std::vector<Entry> entries_;
  int selected_ = -1;
  std::optional<int> dragSource_;
};
