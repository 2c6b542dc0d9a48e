// The main window's side of the page signals: they act on the controls of
// the page meant (page 3, 4 or 10); a page that is not loaded is left alone.
#include "app/ui/InstrumentBridgeUi.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QTimer>

#include "core/PageSignals.h"
#include "core/ProgramState.h"
#include "app/ui/Form1.h"
#include "app/ui/PageHostUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/Colours.h"
#include "store/ProjectDb.h"

namespace {

// These numbers have the top bit set, so they are negative as int32_t: 0x8000000F is -2147483633.
// Colours are passed as int32_t throughout, which makes the comparisons in ColourOf() match.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kWindow = int32_t(0x80000005);

// The two system numbers are looked up in the application palette at the time of the call; a
// widget coloured earlier keeps the colour it was given then.
QColor ColourOf(int32_t colour) {
  if (colour == kButtonFace) return QApplication::palette().color(QPalette::Button);
  if (colour == kWindow) return QApplication::palette().color(QPalette::Base);
  return ColourFromNumber(colour);
}

// Window colour for a usable box, button face for a locked one.
void EnableBox(QComboBox* box, bool enable) {
  box->setEnabled(enable);
  QPalette p = box->palette();
  // Setting the role without a colour group covers the disabled group as well, so a locked box
  // really shows the button face.
  p.setColor(QPalette::Base, ColourOf(enable ? kWindow : kButtonFace));
  box->setPalette(p);
}

// Lamps count from 0 to 2, but page 4 has a single one: (4, 0) finds it, while (4, 1) gives
// nullptr. A nullptr also stands for an unknown or unloaded page, and SetLampColour() ignores it.
QLabel* LampOf(int page, int lamp) {
  if (lamp < 0 || lamp > 2) return nullptr;
  switch (page) {
    case 3:
      if (auto* f = LoadedPage<FormF3>(3)) return f->shpLED[size_t(lamp)];
      break;
    case 4:
      if (auto* f = LoadedPage<FormF4>(4)) return lamp == 0 ? f->shpLED : nullptr;
      break;
    case 10:
      if (auto* f = LoadedPage<FormF10>(10)) return f->shpLED[size_t(lamp)];
      break;
    default:
      break;
  }
  return nullptr;
}

bool Identified() { return St().OnlineSampleState.DeviceIdentified; }

}  // namespace

void SetLampColour(QLabel* lamp, int32_t colour) {
  if (!lamp) return;
  QPalette p = lamp->palette();
  p.setColor(QPalette::Window, ColourOf(colour));
  lamp->setPalette(p);
  // The palette holds only the resolved colour, from which a system number could not be read back,
  // so the number is stored separately for LampColour().
  lamp->setProperty("FillColor", colour);
  lamp->update();
}

// A missing lamp gives -1 just like one that was never coloured.
int32_t LampColour(const QLabel* lamp) {
  if (!lamp) return -1;
  const QVariant v = lamp->property("FillColor");
  return v.isValid() ? v.toInt() : -1;
}

namespace {

void PageSetLedColour(int page, int lamp, int32_t colour) { SetLampColour(LampOf(page, lamp), colour); }

// A request to enable counts only while a device is identified; otherwise it disables the
// controls. The request is not remembered, so it has to be sent again once a device has been
// identified.
void PageEnableF3DeviceControls(bool enable) {
  auto* f = LoadedPage<FormF3>(3);
  if (!f) return;
  if (!Identified()) enable = false;
  for (QComboBox* box : f->cboDevTrans) EnableBox(box, enable);
  for (QLabel* l : f->lblValDevTrans) l->setEnabled(enable);
  for (QLabel* l : f->lblDevTrans) l->setEnabled(enable);
  for (QPushButton* b : f->cmdDevTrans) b->setEnabled(enable);
  f->update();
}

void PageEnableF3ResetButton(bool enable) {
  if (auto* f = LoadedPage<FormF3>(3)) f->cmdReset->setEnabled(enable && Identified());
}

// In mode 1 exactly one of the two buttons is usable: cmdDrop when there are sets, cmdSTART when
// there are none. Any other value disables both.
void PageEnableF4Buttons(int mode) {
  auto* f = LoadedPage<FormF4>(4);
  if (!f) return;
  if (mode == 1) {
    const bool hasSets = RefreshSetCountWhenChanged();
    f->cmdDrop->setEnabled(hasSets);
    f->cmdSTART->setEnabled(!hasSets);
  } else {
    f->cmdDrop->setEnabled(false);
    f->cmdSTART->setEnabled(false);
  }
}

// Index 0 or 1 on page 4 or 10; other values are dropped silently, page 3 included, although it
// has labels of the same name.
void PageSetDevTransLabel(int page, int index, const QString& text) {
  if (index < 0 || index > 1) return;
  if (page == 4) {
    if (auto* f = LoadedPage<FormF4>(4)) f->lblDevTrans[size_t(index)]->setText(text);
  } else if (page == 10) {
    if (auto* f = LoadedPage<FormF10>(10)) f->lblDevTrans[size_t(index)]->setText(text);
  }
}

void PageEnableNoLoadButton(bool enable) {
  if (auto* f = LoadedPage<FormF10>(10)) f->cmdNoLoad->setEnabled(enable);
}

// On page 10 the run button is cmdNoLoad, the same button that PageEnableNoLoadButton() switches.
void PageSetRunButtonCaption(int page, const QString& caption) {
  if (page == 4) {
    if (auto* f = LoadedPage<FormF4>(4)) f->cmdSTART->setText(caption);
  } else if (page == 10) {
    if (auto* f = LoadedPage<FormF10>(10)) f->cmdNoLoad->setText(caption);
  }
}

void PageSetNavButtons(int page, bool enabled) {
  // Works for whichever page number LoadedPageForm() finds loaded, not just for the instrument
  // pages.
  if (PageForm* f = LoadedPageForm(page)) ::SetNavButtons(f, enabled);
}

void PageDrawScaleBar(int page, bool withLabels) {
  if (PageForm* f = LoadedPageForm(page)) ::DrawScaleBar(f, withLabels);
}

void PageSetMotorDataOnlineMode(bool enable, const QString& mode) {
  if (auto* f = LoadedPage<FormF10>(10)) SetMotorDataOnlineModeF10(*f, enable, mode);
}

}  // namespace

// The handlers look up their page on each signal, so pages may be loaded and unloaded freely after
// connecting. Call this once per context: a second call would connect the handlers again and run
// each of them twice per signal. Destroying the context ends the connections.
void ConnectPageSignals(QObject* context) {
  PageSignals& p = Pages();
  QObject::connect(&p, &PageSignals::SetLedColour, context, PageSetLedColour);
  QObject::connect(&p, &PageSignals::EnableF3DeviceControls, context, PageEnableF3DeviceControls);
  QObject::connect(&p, &PageSignals::EnableF3ResetButton, context, PageEnableF3ResetButton);
  QObject::connect(&p, &PageSignals::EnableF4Buttons, context, PageEnableF4Buttons);
  QObject::connect(&p, &PageSignals::SetDevTransLabel, context, PageSetDevTransLabel);
  QObject::connect(&p, &PageSignals::EnableNoLoadButton, context, PageEnableNoLoadButton);
  QObject::connect(&p, &PageSignals::SetRunButtonCaption, context, PageSetRunButtonCaption);
  QObject::connect(&p, &PageSignals::SetNavButtons, context, PageSetNavButtons);
  QObject::connect(&p, &PageSignals::DrawScaleBar, context, PageDrawScaleBar);
  QObject::connect(&p, &PageSignals::SetMotorDataOnlineMode, context, PageSetMotorDataOnlineMode);
}

void Form1UiBridge::Beep() { QApplication::beep(); }
