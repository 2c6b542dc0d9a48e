#pragma once
// "Simulation - Maschinenvergleich": the rated data of machine I and machine
// II, one page of the simulated sets with every value coloured by its
// quality class, and for each machine a bar of the shares of the classes
// "gut", "mittel" and "schlecht" (machine I over the measured sets, machine
// II over the simulated ones) with the counts behind it on request. The
// table page hides itself while the dialog is shown; OK returns to it.
#include <QWidget>
#include <array>
#include <vector>

#include "simulation/MachineComparison.h"
#include "simulation/ui/SimulationDialog.h"

class KGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

// The picture of a quality bar: its segments as filled boxes.
class QualityBarPicture : public QWidget {
  Q_OBJECT
 public:
  explicit QualityBarPicture(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetSegments(std::vector<QualityBarSegment> segments);
  const std::vector<QualityBarSegment>& Segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QualityBarSegment> segments_;
};

class FormH13 : public SimulationDialog {
  Q_OBJECT
 public:
  // Hides the page and shows the dialog (a single instance; a second call
  // brings the one shown to the front).
  static FormH13* Open(FormF6* page);
  static FormH13* Current();

  explicit FormH13(FormF6* page, QWidget* parent = nullptr);
  ~FormH13() override;

  // Fills the whole dialog: rated data, grid, scroll range, the page of the
  // current set, both bars.
  void ShowMachineComparison();
  void ShowCompareMachineData();
  void SetupCompareGrid();
  // One page of simulated sets from FirstVisibleSet(0) on.
  void FillCompareGrid();
  // Marks the row of CurrentSet when it is on the page shown.
  void SyncCompareGrid();
  void DrawQualityChart();
  void DrawQualityChartSim();
  // The counts and shares behind a bar (0 machine I, 1 machine II).
  void ShowQualityStatistics(int index);

  void cmdModelInfo_Click(int index);
  void cmdOK_Click();
  void scrDaten_Change(int value);
  void flxDaten_RowColChange(int row);

  QGroupBox* fraDaten = nullptr;
  std::array<QLabel*, 2> lblTitle{};
  std::array<QLabel*, 6> lblCaption{};  // Label9..Label14: "Pmech:", "n:", "U:" of I, then of II
  std::array<QLabel*, 6> lblRated{};    // Label15..Label20: Pmech, n, U of I, then of II
  KGrid* flxDaten = nullptr;
  QScrollBar* scrDaten = nullptr;
  QualityBarPicture* picModel = nullptr;
  QualityBarPicture* picModel_SIM = nullptr;
  std::array<QLabel*, 2> lblMotor{};
  std::vector<QLabel*> lblModel;      // the share labels of machine I's bar
  std::vector<QLabel*> lblModel_SIM;  // the same of machine II's bar
  std::array<QPushButton*, 2> cmdModelInfo{};
  QPushButton* cmdOK = nullptr;

 private:
  QWidget* BuildChart(int index);
  void DrawChart(int index);
};
