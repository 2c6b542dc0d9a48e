/*
 * Shows and edits a measurement schedule, with all decisions left to the Editor object. An input
 * handler copies what the user entered into Editor.Ctl, calls the matching Editor procedure and
 * then ShowState, which writes the whole state back to the widgets. That write-back must not look
 * like new input, so signals are blocked or only signals of user actions are connected. ShowGrid
 * ends each round and redoes only what has changed in the list. InitTimeControls has to run once
 * the widgets are built, to set up the grid and the starting state.
 */
#include "measurement/ui/ScheduleEditorF3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/TimeSchedule.h"
#include "instruments/ui/SettingListsUi.h"
#include "measurement/ui/TimeGridUi.h"
#include "platform/Colours.h"
#include "platform/ui/Grid.h"

namespace {

constexpr int32_t kConflictRed = 255;

// Window background for a usable box, button face for a locked one.
void EnableScheduleBox(QWidget* box, bool enable) {
  box->setEnabled(enable);
  QPalette p = box->palette();
  // The colour comes from the application's palette, not from the box's own, which an earlier call
  // may have changed; so unlocking brings the normal background back.
  p.setColor(QPalette::Base, QApplication::palette().color(enable ? QPalette::Base : QPalette::Button));
  box->setPalette(p);
}

void SetTextKeepingCursor(QLineEdit* box, const QString& text) {
  // setText moves the cursor to the end. While the user types in the middle of a number, ShowState
  // writes the same text back, and skipping it leaves the cursor in place.
  if (box->text() != text) box->setText(text);
}

QLineEdit* DigitBox(QWidget* parent, const QString& name, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  // The pattern also matches an empty text, so the handlers can receive an empty string as well as
  // digits.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  box->setFixedWidth(width);
  return box;
}

// Hours : minutes : seconds boxes first..first + 2 in one row.
QHBoxLayout* TimeBoxRow(const std::array<QLineEdit*, 6>& boxes, int first) {
  auto* row = new QHBoxLayout();
  for (int i = first; i < first + 3; ++i) {
    // The colons have no parent yet; they get the editor as parent when the constructor adds the
    // grid layout to its top layout.
    if (i > first) row->addWidget(new QLabel(QStringLiteral(":")));
    row->addWidget(boxes[size_t(i)]);
  }
  row->addStretch(1);
  return row;
}

}  // namespace

ScheduleEditorF3::ScheduleEditorF3(QWidget* frame) : QWidget(frame) {
  setObjectName(QStringLiteral("ScheduleEditorF3"));
  // A frame that already has a layout takes the editor as a further item; otherwise it gets a
  // layout without margins that the editor fills.
  if (frame) {
    if (frame->layout()) {
      frame->layout()->addWidget(this);
    } else {
      auto* fit = new QVBoxLayout(frame);
      fit->setContentsMargins(0, 0, 0, 0);
      fit->addWidget(this);
    }
  }
  auto* g = new QGridLayout();
  // The three builders share this counter and must run in this order: start and stop take rows 0
  // and 1, the term 2, the cycle box 3, the cycle term 4, and the two ends of the cycles 5 and 6.
  // BuildCycles also places the third picker pair, which BuildStartStop creates.
  int row = 0;
  BuildStartStop(g, row);
  BuildPeriods(g, row);
  BuildCycles(g, row);
  QHBoxLayout* buttons = BuildDateButtons();
  BuildDateGrid();

  auto* all = new QVBoxLayout(this);
  all->addLayout(g);
  all->addLayout(buttons);
  all->addWidget(flxTimeControl, 1);
}

// The start and the stop: their modes and their date and time pickers (the
// third pair, the end of the cycles, is placed by BuildCycles).
void ScheduleEditorF3::BuildStartStop(QGridLayout* g, int& row) {
  for (int i = 0; i < 2; ++i) {
    lblTime[size_t(i)] = new QLabel(LT(u"ScheduleLabels", 44 + i), this);
    lblTime[size_t(i)]->setObjectName(QStringLiteral("lblTime_%1").arg(i));
    auto* mode = new QComboBox(this);
    mode->setObjectName(QStringLiteral("cboMode_%1").arg(i));
    FillModeCombo(mode, i == 1);
    cboMode[size_t(i)] = mode;
    g->addWidget(lblTime[size_t(i)], row, 0);
    g->addWidget(mode, row, 1);
    // activated comes only from a choice by the user, not from setCurrentIndex.
    connect(mode, &QComboBox::activated, this, [this, i](int k) {
      Editor.Ctl.Mode[size_t(i)] = k;
      Editor.cboMode_click(i);
      ShowState();
    });
    ++row;
  }
  for (int i = 0; i < 3; ++i) {
    auto* date = new QDateEdit(this);
    date->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
    date->setCalendarPopup(true);
    auto* time = new QTimeEdit(this);
    time->setObjectName(QStringLiteral("dtpTime_%1").arg(i));
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtpDate[size_t(i)] = date;
    dtpTime[size_t(i)] = time;
    // These two signals also fire when the program sets a value, so code that writes to the
    // pickers has to block them.
    connect(date, &QDateEdit::dateChanged, this, [this, i] { PickerChanged(i); });
    connect(time, &QTimeEdit::timeChanged, this, [this, i] { PickerChanged(i); });
  }
  // Runs through all three date boxes, so it may only be called once they exist.
  ShowDatesIn(CurrentDateTimeTextForm());
  // The pickers of the start and the stop beside their modes.
  for (int i = 0; i < 2; ++i) {
    g->addWidget(dtpDate[size_t(i)], i, 2);
    g->addWidget(dtpTime[size_t(i)], i, 3);
  }
}

// The term of a measurement and, below, whether and how often it repeats.
void ScheduleEditorF3::BuildPeriods(QGridLayout* g, int& row) {
  for (int i = 0; i < 6; ++i) {
    auto* box = DigitBox(this, QStringLiteral("txtPeriod_%1").arg(i), 48);
    txtPeriod[size_t(i)] = box;
    box->installEventFilter(this);
    // textEdited is not sent for setText, so the write-back in ShowState cannot start this handler
    // again.
    connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      Editor.Ctl.Period[size_t(i)] = text;
      Editor.txtPeriod_Change(i);
      ShowState();
    });
    connect(box, &QLineEdit::returnPressed, this, [this, i] { PeriodLeft(i); });
  }
  lblTerm = new QLabel(LT(u"EvaluationTexts", 13), this);
  lblTerm->setObjectName(QStringLiteral("lblTerm"));
  g->addWidget(lblTerm, row, 0);
  g->addLayout(TimeBoxRow(txtPeriod, 0), row++, 1, 1, 3);

  chkCycle = new QCheckBox(LT(u"ScheduleLabels", u"Cycle"), this);
  chkCycle->setObjectName(QStringLiteral("chkCycle"));
  g->addWidget(chkCycle, row++, 0, 1, 4);
  connect(chkCycle, &QCheckBox::clicked, this, [this](bool ticked) {
    Editor.Ctl.CycleTicked = ticked;
    Editor.chkCycle_Click();
    ShowState();
  });
  lblCycleTerm = new QLabel(LT(u"ScheduleLabels", 47), this);
  lblCycleTerm->setObjectName(QStringLiteral("lblCycleTerm"));
  g->addWidget(lblCycleTerm, row, 0);
  g->addLayout(TimeBoxRow(txtPeriod, 3), row++, 1, 1, 3);
}

// How the cycles end: after a number of them, or at a date.
void ScheduleEditorF3::BuildCycles(QGridLayout* g, int& row) {
  for (int i = 0; i < 2; ++i) {
    auto* opt = new QRadioButton(LT(u"ScheduleLabels", 48 + i), this);
    opt->setObjectName(QStringLiteral("optCylce_%1").arg(i));
    optCylce[size_t(i)] = opt;
    connect(opt, &QRadioButton::clicked, this, [this, i] {
      Editor.Ctl.CycleOption = i;
      Editor.optCylce_Click();
      ShowState();
    });
  }
  txtCycle = DigitBox(this, QStringLiteral("txtCycle"), 48);
  txtCycle->installEventFilter(this);
  connect(txtCycle, &QLineEdit::textEdited, this, [this](const QString& text) {
    Editor.Ctl.Cycles = text;
    Editor.txtCycle_Change();
    ShowState();
  });
  connect(txtCycle, &QLineEdit::returnPressed, this, [this] { CycleLeft(); });
  g->addWidget(optCylce[0], row, 0);
  g->addWidget(txtCycle, row++, 1);
  g->addWidget(optCylce[1], row, 0);
  g->addWidget(dtpDate[2], row, 2);
  g->addWidget(dtpTime[2], row++, 3);
}

// The buttons that store, add and delete a schedule's dates.
QHBoxLayout* ScheduleEditorF3::BuildDateButtons() {
  auto* buttons = new QHBoxLayout();
  // Pointers to the member pointers let one loop create the buttons; the same i picks the member,
  // the object name and the text, 50 to 52.
  const std::array<QPushButton**, 3> targets{&cmdSaveDates, &cmdNewDates, &cmdDeleteDates};
  const char* const names[3] = {"cmdSaveDates", "cmdNewDates", "cmdDeleteDates"};
  for (int i = 0; i < 3; ++i) {
    const QString text = LT(u"ScheduleLabels", 50 + i);
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(names[i]));
    b->setToolTip(text);
    *targets[size_t(i)] = b;
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  connect(cmdSaveDates, &QPushButton::clicked, this, [this] {
    Editor.cmdSaveDates_Click();
    ShowState();
  });
  connect(cmdNewDates, &QPushButton::clicked, this, [this] {
    Editor.cmdNewDates_Click();
    ShowState();
  });
  connect(cmdDeleteDates, &QPushButton::clicked, this, [this] {
    Editor.cmdDeleteDates_Click();
    ShowState();
  });
  return buttons;
}

// The list of the stored schedules.
void ScheduleEditorF3::BuildDateGrid() {
  flxTimeControl = new KGrid(this);
  flxTimeControl->setObjectName(QStringLiteral("flxTimeControl"));
  flxTimeControl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(flxTimeControl, &QTableWidget::cellClicked, this, [this](int r, int) {
    Editor.flxTimeControl_Click(r);
    ShowState();
  });
}

// Only the date boxes follow the given form; the time boxes keep their fixed HH:mm:ss.
void ScheduleEditorF3::ShowDatesIn(const DateTimeTextForm& form) {
  for (QDateEdit* date : dtpDate) {
    const QSignalBlocker quiet(date);  // the same date, written anew
    date->setLocale(form.locale);
    date->setDisplayFormat(form.dateFormat);
  }
}

void ScheduleEditorF3::InitTimeControls() {
  SetupTimeGrid(*flxTimeControl);
  // Forgetting what was shown and painted makes ShowGrid treat the newly set up grid as one still
  // to be filled and coloured.
  shownRevision_ = -1;
  paintedRows_.clear();
  Editor.InitTimeControls(vb::Now());
  ShowState();
}

// Leaving a number box commits its text, and a mouse click selects all of it so that the next
// digit replaces the old number. The event is passed on afterwards, so the box still handles it
// itself.
bool ScheduleEditorF3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < 6; ++i) {
      if (watched != txtPeriod[size_t(i)]) continue;
      if (event->type() == QEvent::FocusOut) PeriodLeft(i);
      else txtPeriod[size_t(i)]->selectAll();
    }
    if (watched == txtCycle) {
      if (event->type() == QEvent::FocusOut) CycleLeft();
      else txtCycle->selectAll();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ScheduleEditorF3::PickerChanged(int index) {
  // Date and time sit in two widgets but form one value, so a change in either reads both: a new
  // date keeps the time shown beside it.
  const QDateTime joined(dtpDate[size_t(index)]->date(), dtpTime[size_t(index)]->time());
  Editor.Ctl.Picker[size_t(index)] = WholeSecond(vb::FromDateTime(joined));
  Editor.OnScheduleDateChanged(index);
  ShowState();
}

void ScheduleEditorF3::PeriodLeft(int index) {
  // Return and the loss of focus both lead here, so the Editor procedure can run twice for the
  // same text. The text is read anew, so it works on what the box shows.
  Editor.Ctl.Period[size_t(index)] = txtPeriod[size_t(index)]->text();
  Editor.txtPeriod_LostFocus(index);
  ShowState();
}

void ScheduleEditorF3::CycleLeft() {
  Editor.Ctl.Cycles = txtCycle->text();
  Editor.txtCycle_LostFocus();
  ShowState();
}

void ScheduleEditorF3::ShowState() {
  const ScheduleEditor::Controls& c = Editor.Ctl;
  for (int i = 0; i < 2; ++i) {
    const QSignalBlocker block(cboMode[size_t(i)]);
    cboMode[size_t(i)]->setCurrentIndex(c.Mode[size_t(i)]);
  }
  for (int i = 0; i < 3; ++i) {
    const QDateTime dt = vb::ToDateTime(c.Picker[size_t(i)]);
    // Both boxes stay blocked until date and time are set. Going from 1 May 10:00 to 2 May 08:00,
    // the widgets show 2 May 10:00 in between, and PickerChanged would store that mixture in
    // Ctl.Picker.
    const QSignalBlocker blockDate(dtpDate[size_t(i)]);
    const QSignalBlocker blockTime(dtpTime[size_t(i)]);
    dtpDate[size_t(i)]->setDate(dt.date());
    dtpTime[size_t(i)]->setTime(dt.time());
    dtpDate[size_t(i)]->setEnabled(c.PickerEnabled[size_t(i)]);
    dtpTime[size_t(i)]->setEnabled(c.PickerEnabled[size_t(i)]);
  }
  for (int i = 0; i < 6; ++i) {
    SetTextKeepingCursor(txtPeriod[size_t(i)], c.Period[size_t(i)]);
    EnableScheduleBox(txtPeriod[size_t(i)], c.PeriodEnabled[size_t(i)]);
  }
  {
    const QSignalBlocker block(chkCycle);
    chkCycle->setChecked(c.CycleTicked);
    chkCycle->setEnabled(c.CycleEnabled);
  }
  for (int i = 0; i < 2; ++i) {
    const QSignalBlocker block(optCylce[size_t(i)]);
    // The two buttons exclude each other, and Qt does not uncheck the checked one directly. Going
    // from option 0 to 1, button 0 goes off only when the second pass checks button 1.
    optCylce[size_t(i)]->setChecked(c.CycleOption == i);
    optCylce[size_t(i)]->setEnabled(c.CycleOptionEnabled);
  }
  SetTextKeepingCursor(txtCycle, c.Cycles);
  EnableScheduleBox(txtCycle, c.CyclesEnabled);
  ShowGrid();
}

void ScheduleEditorF3::ShowGrid() {
  KGrid& grid = *flxTimeControl;
  // The list is refilled only when the Editor's revision has moved. Emptying paintedRows_ then
  // makes the comparison below colour the conflict rows again.
  if (shownRevision_ != Editor.GridRevision) {
    FillTimeGrid(grid);
    shownRevision_ = Editor.GridRevision;
    paintedRows_.clear();
  }
  if (paintedRows_ != Editor.ConflictRows) {
    grid.SetRedraw(false);
    // Old rows are reset before new ones are coloured, as a row can be in both lists: with 2 and 3
    // painted and 3 and 5 in conflict, 2 and 3 lose their colour, then 3 and 5 turn red.
    for (int r : paintedRows_)
      for (int col = 0; col < grid.Cols(); ++col)
        if (QTableWidgetItem* item = grid.item(r, col)) item->setForeground(QBrush());
    for (int r : Editor.ConflictRows)
      if (r >= 1 && r < grid.Rows())
        for (int col = 0; col < grid.Cols(); ++col) grid.SetCellForeColour(r, col, kConflictRed);
    paintedRows_ = Editor.ConflictRows;
    grid.SetRedraw(true);
  }
  const auto selected = grid.selectionModel()->selectedRows();
  // Anything but exactly one selected row counts as 0. With several rows selected and HighlightRow
  // 0, the two numbers agree although a selection is still there, which is why the condition below
  // also asks whether it is empty.
  const int shown = selected.size() == 1 ? selected.front().row() : 0;
  if (shown != Editor.HighlightRow || (Editor.HighlightRow == 0 && !selected.isEmpty()))
    HighlightTimeGridRow(grid, Editor.HighlightRow);
}
