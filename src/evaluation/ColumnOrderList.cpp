/*
 * Edits a private copy of the shared column order: Load copies the codes with their texts, buttons
 * and mouse reorder the copy, and Commit writes the codes back. Buttons and drags both start from
 * selected_, so an entry has to be selected first. MouseDown turns the selection into the drag
 * source, which MouseMove carries along until MouseUp. Without Commit the shared order stays as it
 * was.
 */
#include "evaluation/ColumnOrderList.h"

#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"

QString ColumnOrderList::EntryText(int code) {
  switch (code) {
    case ColSampleTime: return LT(u"CommonWords", 26);  // "t Sample"
    case ColTimeStamp: return LT(u"CommonWords", 24);   // "Zeitstempel"
    case ColModel: return LT(u"CommonWords", 23);       // "Modell"
    case ColMethod: return LT(u"CommonWords", 25);      // "Methode"
    default: break;
  }
  if (code < 0 || code >= QuantityCount) return {};
  // Without a symbol set the text is empty, but the entry keeps its code and Commit still writes
  // it.
  const clsSymbols* sym = St().SymbolSet.get();
  return sym ? sym->Symbol(int16_t(code)) : QString();
}

void ColumnOrderList::Load() {
  entries_.clear();
  for (int16_t code : St().ColumnOrder) entries_.push_back({EntryText(code), code});
  selected_ = -1;
  dragSource_.reset();
}

void ColumnOrderList::Commit() const {
  std::vector<int16_t>& order = St().ColumnOrder;
  order.clear();
  for (const Entry& e : entries_) order.push_back(e.code);
}

void ColumnOrderList::Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

void ColumnOrderList::MoveListItem(int from, int target) {
  if (from < 0 || from >= Count()) return;
  const int n = Count();
  int to;
  if (target == -1) {
    to = n - 1;
  } else {
    if (target < 0 || target > n) return;
    if (target == from || target == from + 1) return;
    // Erasing the entry shifts the later ones down by one, so a target behind it drops by one: in
    // A B C D, from 1 and target 3 give to 2, hence A C B D.
    to = target > from ? target - 1 : target;
  }
  const Entry moved = entries_[size_t(from)];
  entries_.erase(entries_.begin() + from);
  entries_.insert(entries_.begin() + to, moved);
  selected_ = to;
}

void ColumnOrderList::MoveButtonClicked(int index) {
  const int from = selected_;
  switch (index) {
    case MoveToTop: MoveListItem(from, 0); break;
    case MoveToEnd: MoveListItem(from, -1); break;
    case MoveUp:
      // From 0 would pass -1, which means the end of the list.
      if (from > 0) MoveListItem(from, from - 1);
      break;
    // Target from + 1 is the entry's own place, so one step down needs from + 2; on the last entry
    // that exceeds Count() and is refused.
    case MoveDown: MoveListItem(from, from + 2); break;
    default: break;
  }
}

void ColumnOrderList::MouseDown() {
  if (selected_ >= 0) dragSource_ = selected_;
  else dragSource_.reset();
}

void ColumnOrderList::MouseMove(int index, bool buttonHeld) {
  if (!dragSource_ || !buttonHeld || index < 0 || index >= Count()) return;
  selected_ = index;
  const int from = *dragSource_;
  if (index == from) return;
  // One place at a time: a mouse that skipped entries still moves each of
  // them by one place only.
  const int step = index > from ? 1 : -1;
  for (int i = from; i != index; i += step) std::swap(entries_[size_t(i)], entries_[size_t(i + step)]);
  dragSource_ = index;
}

void ColumnOrderList::MouseUp() { dragSource_.reset(); }
