/*
 * Routes requests for the common dialogs to the installed service, or to a fallback that cancels
 * each of them, so callers of Dialogs() need no null check. The installed pointer is static state
 * that a DialogRecorder takes over while it lives.
 */
#include "platform/DialogService.h"

namespace {
class CancelAll : public DialogService {
 public:
  FileDialogResult fileDialog(const FileDialogRequest&) override { return {}; }
  bool chooseColour(int32_t&) override { return false; }
  bool printerSetup() override { return false; }
};

DialogService*& currentDialogs() {
  static DialogService* s = nullptr;
  return s;
}
}  // namespace

void SetDialogService(DialogService* service) { currentDialogs() = service; }
bool HasDialogService() { return currentDialogs() != nullptr; }

DialogService& Dialogs() {
  static CancelAll none;
  return currentDialogs() ? *currentDialogs() : none;
}

QList<QPair<QString, QString>> SplitFileFilter(const QString& filter) {
  QList<QPair<QString, QString>> out;
  const QStringList parts = filter.split(u'|');
  // Steps over two parts at a time: "A|*.a|B|*.b|" splits into five parts and gives two pairs. The
  // empty fifth part is left over, as a label without a pattern would be.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    out.append({parts[i], parts[i + 1]});
  }
  return out;
}

DialogRecorder::DialogRecorder() : previous_(currentDialogs()) { currentDialogs() = this; }
DialogRecorder::~DialogRecorder() {
  // A service installed after this recorder stays in place.
  if (currentDialogs() == this) currentDialogs() = previous_;
}

FileDialogResult DialogRecorder::fileDialog(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return {};
  FileDialogResult r = fileAnswers.front();
  fileAnswers.pop_front();
  return r;
}

bool DialogRecorder::chooseColour(int32_t& colour) {
  ++colourRequests;
  if (colourAnswers.empty()) return false;
  colour = colourAnswers.front();
  colourAnswers.pop_front();
  return true;
}

bool DialogRecorder::printerSetup() {
  ++printerRequests;
  return printerAnswer;
}
