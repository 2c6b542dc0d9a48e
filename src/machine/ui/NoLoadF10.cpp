#include "machine/ui/NoLoadF10.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <initializer_list>
#include <vector>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "instruments/DeviceOperations.h"
#include "instruments/ui/PortBoxUi.h"
#include "machine/ui/FormF10.h"
#include "measurement/InstrumentPage.h"
#include "platform/ui/FieldChecks.h"
#include "platform/ui/TabStrip.h"
#include "core/PageModel.h"

namespace {


template <class W = QWidget>
W* Named(QWidget* form, const QString& name) {
  return form ? form->findChild<W*>(name) : nullptr;
}

template <class W = QWidget>
W* Indexed(QWidget* form, const char* name, int i) {
  return Named<W>(form, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
}

// The window background for a usable field, the button face otherwise.
void SetNoLoadFieldColour(QWidget* w, bool usable) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(usable ? QPalette::Base : QPalette::Button));
  w->setPalette(p);
}

// While a diagnosis or the no-load run lasts a control is locked; afterwards
// it gets back the state it had (so the page stays in browse or edit mode).
// A control that was not locked is simply made usable.
const char* const kWasEnabled = "noLoadWasEnabled";
const char* const kWasReadOnly = "noLoadWasReadOnly";
const char* const kWasBase = "noLoadWasBase";

void LockEnabled(QWidget* w, bool enable) {
  if (!w) return;
  if (!enable) {
    // The control's own state, not the one it takes from a locked parent.
    if (!w->property(kWasEnabled).isValid()) w->setProperty(kWasEnabled, !w->testAttribute(Qt::WA_ForceDisabled));
    w->setEnabled(false);
    return;
  }
  const QVariant was = w->property(kWasEnabled);
  w->setEnabled(was.isValid() ? was.toBool() : true);
  w->setProperty(kWasEnabled, QVariant());
}

void LockColour(QWidget* w, bool enable) {
  if (!w) return;
  if (!enable) {
    if (!w->property(kWasBase).isValid()) w->setProperty(kWasBase, w->palette().color(QPalette::Base));
    SetNoLoadFieldColour(w, false);
    return;
  }
  const QVariant was = w->property(kWasBase);
  if (was.isValid()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, was.value<QColor>());
    w->setPalette(p);
  } else {
    SetNoLoadFieldColour(w, true);
  }
  w->setProperty(kWasBase, QVariant());
}

void LockReadOnly(QLineEdit* e, bool enable) {
  if (!e) return;
  if (!enable) {
    if (!e->property(kWasReadOnly).isValid()) e->setProperty(kWasReadOnly, e->isReadOnly());
    e->setReadOnly(true);
    return;
  }
  const QVariant was = e->property(kWasReadOnly);
  e->setReadOnly(was.isValid() ? was.toBool() : false);
  e->setProperty(kWasReadOnly, QVariant());
}

bool NoLoadIdentified() { return St().OnlineSampleState.DeviceIdentified; }

}  // namespace

NoLoadF10::NoLoadF10(FormF10& form) : form_(form) {
  run_ = std::make_unique<NoLoadRun>(clock_, instrument_, *this);
  form.Timer1->setInterval(50);
  form.Timer1->setTimerType(Qt::PreciseTimer);
  QObject::connect(form.Timer1, &QTimer::timeout, &form, [this] { run_->Tick(); });
  QObject::connect(form.cmdNoLoad, &QPushButton::clicked, &form, [this] { run_->StartCancelClicked(); });
  // The page's typed fields share one check group.
  FieldCheckGroup* checks = form.fieldChecks ? form.fieldChecks : new FieldCheckGroup(&form);
  checks->Add(form.cboInterval, [this] { return cboInterval_LostFocus(); });
  QObject::connect(form.cboInterval, &QComboBox::activated, &form, [this] { cboInterval_LostFocus(); });
}

NoLoadF10::~NoLoadF10() = default;

void NoLoadF10::PageUnloaded() {
  if (run_->Active() && instrument_.PortOpen()) instrument_.Command(CmdClosePort);
}

void NoLoadF10::SetTimerEnabled(bool enabled) {
  if (enabled)
    form_.Timer1->start();
  else
    form_.Timer1->stop();
}

void NoLoadF10::ShowFields(const NoLoadTexts& texts) {
  for (int i = 0; i < 4; ++i)
    if (QLineEdit* e = form_.txtLeerlauf[size_t(i)]) e->setText(texts[size_t(i)]);
}

bool NoLoadF10::cboInterval_LostFocus() {
  QComboBox* box = form_.cboInterval;
  const double v = IntervalFromText(box->currentText());
  QString text = NumberToLocalText(v);
  box->setEditText(text);
  const double minimum = box->count() > 0 ? TypedNumber(box->itemText(0)) : 1;
  if (!CheckRange(text, minimum, MaxTypedInterval)) return false;
  TakeInterval(v);
  return true;
}

void ApplyNoLoadOnlineState(FormF10& form) {
  QCheckBox* online = form.chkOnline;
  if (!online) return;
  const bool on = online->checkState() != Qt::Unchecked;
  const bool usable = online->isEnabled() && on;
  if (on) {
    // The no-load data count as known; the group's own rule follows.
    QCheckBox* known = form.chkstatus[1];
    if (known && !known->isChecked()) {
      known->setChecked(true);
      form.chkStatus_click(1);
    }
  }
  std::vector<QWidget*> block{form.cboSelect, form.cmdSetup, form.cboInterval, form.cmdInfo[0], form.portBox,
                              Indexed(&form, "fraData", 2)};
  for (const char* name : {"lblDevice", "lblStatus", "lblSetup", "lblCom", "lblInterval", "lblTransLabel",
                           "lblSoftware", "lblHardware"})
    block.push_back(Named(&form, QString::fromLatin1(name)));
  for (int i = 0; i < 2; ++i) {
    block.push_back(form.lblTrans[size_t(i)]);
    block.push_back(form.lblDevTrans[size_t(i)]);
    block.push_back(Indexed(&form, "lblU", i));
    block.push_back(Indexed(&form, "lblI", i));
  }
  for (QWidget* w : block)
    if (w) w->setEnabled(on);
  for (QWidget* box : {static_cast<QWidget*>(form.cboSelect), static_cast<QWidget*>(form.cboCOM),
                       static_cast<QWidget*>(form.cboInterval)})
    SetNoLoadFieldColour(box, usable);
  if (on) {
    ShowDeviceState();
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(NoLoadIdentified());
  } else {
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(false);
    SetLed(PageMachine, LedNoState);
  }
}

void SetMotorDataOnlineModeF10(FormF10& form, bool enable, const QString& mode) {
  // Of the tab strip only its tabs: the pages hold the no-load button. The
  // port's number box lies in its own box with the device choice.
  const std::vector<QWidget*> locked{form.tabAsync ? static_cast<QWidget*>(form.tabAsync->Bar()) : nullptr,
                                     form.cmdInsert[0],
                                     form.cmdInsert[1],
                                     form.chkstatus[1],
                                     form.chkOnline,
                                     form.cmdInfo[0],
                                     form.cmdSetup,
                                     form.portBox};
  const std::vector<QWidget*> boxes{form.cboSelect, form.cboCOM, form.cboInterval};
  for (QWidget* w : locked) LockEnabled(w, enable);
  for (QWidget* w : boxes) {
    LockEnabled(w, enable);
    LockColour(w, enable);
  }
  if (mode == QStringLiteral("Setup")) {
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(enable && NoLoadIdentified());
    for (QLineEdit* e : form.txtLeerlauf) {
      LockEnabled(e, enable);
      LockColour(e, enable);
    }
  } else if (mode == QStringLiteral("Leer")) {
    for (QLineEdit* e : form.txtLeerlauf) {
      LockReadOnly(e, enable);
      LockColour(e, enable);
    }
  }
}
