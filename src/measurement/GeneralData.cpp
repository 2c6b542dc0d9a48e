/*
 * Converts the description between the edit box's line ends and the kept ones, limits its length
 * and decides which edits mark the project modified. Texts are judged by comparison in
 * TakeGeneralDataText, keys by their code alone in KeyPressMarksModified, so either can set off
 * the mark without the other.
 */
#include "measurement/GeneralData.h"

#include "core/LangText.h"
#include "core/ProgramState.h"

namespace {
constexpr int kCurrentProject = 10;  // ProjectInfoLabels
}

bool KeyPressMarksModified(int key) {
  switch (key) {
    // Cursor and focus.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // Modifiers and locks alone.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return false;
    // Keys not listed count as an edit, even those that type nothing, such as Escape.
    default: return true;
  }
}

QString DescriptionFromBox(const QString& boxText) {
  QString s = boxText;
  // Existing CR LF pairs are folded to LF first; otherwise the next replacement would turn them
  // into CR CR LF.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(u'\n', QStringLiteral("\r\n"));
  return s;
}

QString DescriptionForBox(const QString& description) {
  QString s = description;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

QString LimitDescriptionBoxText(const QString& boxText) {
  QString box = DescriptionForBox(boxText);
  qsizetype kept = 0, n = 0;
  for (; n < box.size(); ++n) {
    // A line break counts double because it is kept as CR LF. After 254 kept characters a letter
    // still fits, but a line break would make 256 and ends the loop.
    const qsizetype width = box[n] == u'\n' ? 2 : 1;
    if (kept + width > KeyTextLimit) break;
    kept += width;
  }
  // A surrogate pair is not cut in half.
  if (n > 0 && n < box.size() && box[n - 1].isHighSurrogate()) --n;
  return box.left(n);
}

bool TakeGeneralDataText(QString& variable, const QString& text) {
  if (variable == text) return false;
  St().ProjectFlags.ProjectModified = true;
  variable = text;
  return true;
}

QString CurrentProjectCaption(const QString& name) {
  return LT(u"ProjectInfoLabels", kCurrentProject) + u' ' + name;
}
