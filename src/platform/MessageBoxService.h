#pragma once
// The one way the program shows a message box. The window toolkit installs
// the real boxes at start-up; tests install a recorder that also answers.
#include <QString>
#include <deque>
#include <vector>

enum class MsgIcon { None, Exclamation, Question, Information, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
  QString text;
  QString title;  // already resolved: the default title when none was given
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 0;  // the button Enter chooses: 0 the first, 1 the second, ...
};

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual MsgResult show(const MessageBoxRequest& request) = 0;
};

// Installs the service; nullptr leaves a silent service that answers Ok/Yes.
void SetMessageBoxService(MessageBoxService* service);
MessageBoxService* CurrentMessageBoxService();

// The title of a box shown without one. The program hands its title over at
// start-up; until then the title is empty.
void SetMessageBoxDefaultTitle(const QString& title);  // kept without outer blanks
QString MessageBoxDefaultTitle();

// The plain box. An empty title shows the default title.
MsgResult ShowMessageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None, const QString& title = QString());
// The same with another default button than the first (index in the order of
// the buttons, as MessageBoxRequest::defaultButton).
MsgResult ShowMessageBoxWithDefault(const QString& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                                    const QString& title = QString());

// Records every box and answers from a queue (then with defaultAnswer, or the
// first button of the box when no default is set). Installs itself while it
// lives.
class MessageBoxRecorder : public MessageBoxService {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder() override;
  MsgResult show(const MessageBoxRequest& request) override;

  std::vector<MessageBoxRequest> shown;
  std::deque<MsgResult> answers;
  bool hasDefault = false;
  MsgResult defaultAnswer = MsgResult::Ok;

  void answer(MsgResult r) { answers.push_back(r); }
  void setDefault(MsgResult r) { hasDefault = true; defaultAnswer = r; }
  QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
  QString lastTitle() const { return shown.empty() ? QString() : shown.back().title; }
  void clear() { shown.clear(); }

 private:
  MessageBoxService* previous_ = nullptr;
};
