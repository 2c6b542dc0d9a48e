#pragma once
// The common dialogs (open file, save file, colour, printer set-up) behind one
// seam. The window toolkit installs the real dialogs at start-up; tests
// install a DialogRecorder that records each request and answers from a queue.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <vector>

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  QString title;
  QString fileName;     // proposed name or pattern ("*.MDB")
  QString initialDir;   // empty: the current folder
  QString filter;       // label|pattern pairs: "Alle Dateien (*.*)|*.*|..."
  int filterIndex = 1;  // 1-based entry of the filter that is preselected
};

struct FileDialogResult {
  bool accepted = false;  // false: the dialog was cancelled
  QString fileName;       // the chosen file (absolute path when accepted)
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
  // True when a colour was chosen; colour holds the colour number.
  virtual bool chooseColour(int32_t& colour) = 0;
  // The printer set-up for the current printer (platform/Printers.h). True
  // when the user confirmed it; the printer chosen there is then the current
  // printer. Cancel changes nothing.
  virtual bool printerSetup() = 0;
};

// Installs the service; nullptr leaves a service that cancels every dialog.
void SetDialogService(DialogService* service);
DialogService& Dialogs();
// True when a service is installed.
bool HasDialogService();

// Splits a filter text "label|pattern|label|pattern|" into its pairs.
QList<QPair<QString, QString>> SplitFileFilter(const QString& filter);

// Records every dialog and answers from queues (then cancels). Installs
// itself while it lives.
class DialogRecorder : public DialogService {
 public:
  DialogRecorder();
  ~DialogRecorder() override;
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  bool chooseColour(int32_t& colour) override;
  bool printerSetup() override;

  // Queues an accepted file dialog with this name, or a cancelled one.
  void answerFile(const QString& name) { fileAnswers.push_back({true, name}); }
  void answerCancel() { fileAnswers.push_back({false, QString()}); }
  void answerColour(int32_t c) { colourAnswers.push_back(c); }

  std::vector<FileDialogRequest> fileRequests;
  std::deque<FileDialogResult> fileAnswers;
  std::deque<int32_t> colourAnswers;
  int colourRequests = 0;
  int printerRequests = 0;
  bool printerAnswer = false;

 private:
  DialogService* previous_ = nullptr;
};
