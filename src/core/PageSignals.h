#pragma once
// What the instrument and measurement code tell the pages that show an
// instrument (3, 4 and 10) and a page's common controls (arguments that are
// page numbers name the page meant). The window side connects to these
// signals while the main window exists and acts on the page when it is
// loaded. A signal that no page hears (no main window, or the page not
// loaded) is normal: a page shows the instrument's state when it is set up.
#include <QObject>
#include <QString>
#include <cstdint>

class PageSignals : public QObject {
  Q_OBJECT
 signals:
  // The fill colour (a colour number; 0x8000000F = the button-face colour,
  // "off") of a status lamp: pages 3 and 10 have lamps 0 red, 1 yellow and
  // 2 green; page 4 has one lamp, index 0.
  void SetLedColour(int page, int lamp, int32_t colour);
  // Page 3: the instrument-transformer controls and the counter-reset button.
  void EnableF3DeviceControls(bool enable);
  void EnableF3ResetButton(bool enable);
  // Page 4: start and drop buttons; mode 1 follows the project's set count,
  // any other mode disables both.
  void EnableF4Buttons(int mode);
  // Pages 4 and 10: the label of the instrument's transformer values
  // (index 0 voltage, 1 current).
  void SetDevTransLabel(int page, int index, const QString& text);
  // Page 10: the no-load button.
  void EnableNoLoadButton(bool enable);
  // The caption of the run button: page 4 cmdSTART, page 10 cmdNoLoad.
  void SetRunButtonCaption(int page, const QString& caption);
  // A page's back and forward buttons; a page's scale bar.
  void SetNavButtons(int page, bool enabled);
  void DrawScaleBar(int page, bool withLabels);
  // Page 10: its instrument controls usable again (enable) or locked while a
  // diagnosis ("Setup") or a no-load run ("Leer") is under way.
  void SetMotorDataOnlineMode(bool enable, const QString& mode);
  // SetViewState.CurrentSet now holds set (sent by SelectCurrentSet only
  // when it changed); the pages that mark the selected set follow it.
  void currentSetChanged(int32_t set);
};

// The one sender of the page signals.
PageSignals& Pages();
