#include "platform/MessageBoxService.h"

#include "platform/ExchangeScope.h"

namespace {
MessageBoxService*& currentBoxes() {
  static MessageBoxService* s = nullptr;
  return s;
}
QString& defaultTitle() {
  static QString t;
  return t;
}

MsgResult firstButton(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
  }
  return MsgResult::Ok;
}

MsgResult lastButton(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
  }
  return MsgResult::Cancel;
}
}  // namespace

void SetMessageBoxService(MessageBoxService* service) { currentBoxes() = service; }
MessageBoxService* CurrentMessageBoxService() { return currentBoxes(); }

void SetMessageBoxDefaultTitle(const QString& title) { defaultTitle() = title.trimmed(); }
QString MessageBoxDefaultTitle() { return defaultTitle(); }

MsgResult ShowMessageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
  return ShowMessageBoxWithDefault(text, buttons, icon, 0, title);
}

MsgResult ShowMessageBoxWithDefault(const QString& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                                    const QString& title) {
  MessageBoxRequest req;
  req.defaultButton = defaultButton;
  req.text = text;
  req.title = title;
  if (req.title.isEmpty()) req.title = defaultTitle();
  req.icon = icon;
  req.buttons = buttons;
  if (!currentBoxes()) return firstButton(buttons);
  // A box never opens inside a turn of a waiting window: its loop would run
  // the window's events in the middle of those the turn is handling. A
  // message goes up once the wait is over; a question is answered with its
  // last button (No or Cancel), which leaves things as they are.
  if (WindowTurnRunning()) {
    TurnFault("a message box was to open inside a turn of the window");
    if (buttons != MsgButtons::Ok) return lastButton(buttons);
    RunAfterWaits(nullptr, [req] {
      if (MessageBoxService* boxes = currentBoxes()) boxes->show(req);
    });
    return MsgResult::Ok;
  }
  MessageBoxOpens();
  return currentBoxes()->show(req);
}

MessageBoxRecorder::MessageBoxRecorder() : previous_(currentBoxes()) { currentBoxes() = this; }
MessageBoxRecorder::~MessageBoxRecorder() {
  if (currentBoxes() == this) currentBoxes() = previous_;
}

MsgResult MessageBoxRecorder::show(const MessageBoxRequest& request) {
  shown.push_back(request);
  if (!answers.empty()) {
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  return hasDefault ? defaultAnswer : firstButton(request.buttons);
}
