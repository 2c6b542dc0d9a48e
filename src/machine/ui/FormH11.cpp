#include "machine/ui/FormH11.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "machine/MotorDbSwitch.h"

namespace {
// The dialog shows the normal pointer, also when it was opened while a step
// showed the hourglass; the hourglass returns when the dialog has closed.
struct NormalPointer {
  NormalPointer() : pushed(QGuiApplication::overrideCursor() != nullptr) {
    if (pushed) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalPointer() {
    if (pushed) QGuiApplication::restoreOverrideCursor();
  }
  bool pushed;
};
}  // namespace

FormH11::FormH11(QWidget* parent) : QDialog(parent) {
  TranslateFormH11();
  setObjectName(QStringLiteral("FormH11"));
  setWindowTitle(LT(u"DialogTexts", u"SwitchDbCaption"));
  auto* v = new QVBoxLayout(this);

  Label1 = new QLabel(LT(u"DialogTexts", u"SwitchDbInUse"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lblPath = new QLabel(this);
  lblPath->setObjectName(QStringLiteral("lblPath"));
  lblPath->setMinimumWidth(420);
  lblPath->setFrameShape(QFrame::StyledPanel);
  v->addWidget(Label1);
  v->addWidget(lblPath);

  Frame1 = new QGroupBox(LT(u"DialogTexts", u"SwitchDbNew"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* h = new QHBoxLayout(Frame1);

  dirs_ = new QFileSystemModel(this);
  dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  dirs_->setRootPath(QDir::rootPath());
  dirDB = new QTreeView(Frame1);
  dirDB->setObjectName(QStringLiteral("dirDB"));
  dirDB->setModel(dirs_);
  for (int c = 1; c < dirs_->columnCount(); ++c) dirDB->hideColumn(c);
  dirDB->header()->hide();
  dirDB->setToolTip(LT(u"DialogTexts", u"SwitchDbFolders"));

  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files);
  // The pattern matches either letter case; other files are not listed.
  files_->setNameFilters({QStringLiteral("*.mdb")});
  files_->setNameFilterDisables(false);
  fileDB = new QListView(Frame1);
  fileDB->setObjectName(QStringLiteral("fileDB"));
  fileDB->setModel(files_);
  fileDB->setSelectionMode(QAbstractItemView::SingleSelection);
  fileDB->setToolTip(LT(u"DialogTexts", u"SwitchDbFiles"));
  h->addWidget(dirDB, 3);
  h->addWidget(fileDB, 2);
  v->addWidget(Frame1, 1);

  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbort = new QPushButton(LT(u"CommonWords", 2), this);
  cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
  cmdAbort->setAutoDefault(false);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbort);
  v->addLayout(buttons);
  resize(620, 4515 / 15);

  connect(dirDB->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) dirDB_Change(dirs_->filePath(current));
          });
  connect(fileDB->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { fileName_ = current.isValid() ? files_->fileName(current) : QString(); });
  connect(fileDB, &QListView::doubleClicked, this, [this] { cmdOK_Click(); });
  // The list fills in the background: the chosen file is marked once it is there.
  connect(files_, &QFileSystemModel::directoryLoaded, this, [this] {
    if (fileName_.isEmpty()) return;
    const QModelIndex i = files_->index(JoinPath(folder_, fileName_));
    if (i.isValid()) fileDB->setCurrentIndex(i);
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });

  if (MotorDbInUseExists())
    ChooseFile(St().MotorDbPath);
  else
    dirDB_Change(MotorDbStartFolder());
  showPathInUse();
}

FormH11::~FormH11() = default;

bool FormH11::ShowDlg(QWidget* parent) {
  bool switched;
  {
    const NormalPointer pointer;
    FormH11 f(parent);
    f.exec();
    switched = f.switched_;
  }
  // The dialog has closed: the machine page may be built again.
  if (switched) ReloadAfterMotorDbSwitch();
  return switched;
}

bool FormH11::ShowForMissingFile(QWidget* parent) {
  const NormalPointer pointer;
  FormH11 f(parent);
  return f.exec() == QDialog::Accepted;
}

void FormH11::showPathInUse() {
  if (MotorDbInUseExists()) {
    lblPath->setText(CompactPathText(this, St().MotorDbPath, lblPath));
    lblPath->setToolTip(St().MotorDbPath);
  } else {
    lblPath->setText(QStringLiteral("-"));
    lblPath->setToolTip(QString());
  }
}

void FormH11::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  showPathInUse();
}

void FormH11::dirDB_Change(const QString& folder) {
  if (folder == folder_) return;
  folder_ = folder;
  fileName_.clear();
  fileDB->setRootIndex(files_->setRootPath(folder));
  fileDB->clearSelection();
  const QModelIndex d = dirs_->index(folder);
  if (d.isValid() && dirDB->currentIndex() != d) {
    dirDB->setCurrentIndex(d);
    dirDB->scrollTo(d);
  }
}

void FormH11::ChooseFile(const QString& path) {
  const QFileInfo info(path);
  dirDB_Change(info.absolutePath());
  fileName_ = info.fileName();
  const QModelIndex i = files_->index(info.absoluteFilePath());
  if (i.isValid()) fileDB->setCurrentIndex(i);
}

QString FormH11::ChosenPath() const { return fileName_.isEmpty() ? QString() : JoinPath(folder_, fileName_); }

void FormH11::cmdOK_Click() {
  switch (ChooseMotorDb(ChosenPath())) {
    case MotorDbChoice::NoFile:
    case MotorDbChoice::Refused:
      return;  // the dialog stays open for another choice
    case MotorDbChoice::Unchanged:
      accept();
      return;
    case MotorDbChoice::Switched:
      switched_ = true;
      accept();
      return;
  }
}

void FormH11::cmdAbort_Click() { reject(); }

void FormH11::reject() {
  CancelMotorDbSwitch();
  QDialog::reject();
}

// ---- the window side of the logic's request ---------------------------------

