/*
 * Turns a message box request into a Qt message box, runs it modally and maps the pressed button
 * back to a MsgResult. Title, text, icon and buttons are set in turn; the default button comes
 * last because it must be one the box already has.
 */
#include "platform/ui/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

MsgResult WidgetMessageBoxes::show(const MessageBoxRequest& r) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(r.title);
  // A lone carriage return is the line break of the program's messages.
  QString text = r.text;
  // Pairs go first: replacing single returns first would turn each "\r\n" into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  box.setText(text);
  switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  switch (r.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
  }
  // Position 0 sets nothing and leaves the default button to Qt.
  if (r.defaultButton > 0) {
    // The buttons in the order of the request's button set.
    QList<QMessageBox::StandardButton> order;
    switch (r.buttons) {
      case MsgButtons::Ok: order = {QMessageBox::Ok}; break;
      case MsgButtons::OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case MsgButtons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
      case MsgButtons::YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
      case MsgButtons::RetryCancel: order = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    }
    // Positions count from 0, so 1 in YesNo makes No the default; one past the set, such as 2 in
    // OkCancel, is ignored.
    if (r.defaultButton < order.size()) box.setDefaultButton(order[r.defaultButton]);
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Retry: return MsgResult::Retry;
    // Ok arrives here, as does any result without a case above.
    default: return MsgResult::Ok;
  }
}
