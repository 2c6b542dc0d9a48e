#include "instruments/InstrumentTable.h"

#include <iterator>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/iskra/IskraDrivers.h"
#include "instruments/nanovip/NanovipDrivers.h"
#include "instruments/norma/NormaDrivers.h"
#include "instruments/yokogawa_2535/Y2535Drivers.h"
#include "instruments/yokogawa_wt130/Wt130Drivers.h"

namespace {

// Families whose drivers are not built into the program yet have nullptr as
// their driver. A family plugs in by declaring its driver functions in its
// own folder (instruments/<family>/) and naming them here.
//
// The shortest interval of a name is the first whole second its reading
// (the fixed waits of all its requests at 9600 Bd) leaves room in for the
// timer's tick and storing the set: the recorder wiring "(1b) Rec" asks 13
// values, 1.3 s of waits, so it needs 2 s.
const DeviceTableEntry kTable[] = {
    // name                      driver               rows 0..5                   rows in configuration 1   min caps
    {DevNameWT130_1P2W,        DevWT130_1P2W,         {8, 13, 13, 21, 24, 0},     {9, 14, 17, 21, 24, 0},   1, false},
    {DevNameWT130_3P3W,        DevWT130_3P3W,         {10, 15, 18, 22, 25, 0},    {},                       1, false},
    {DevNameWT130_3P4W,        DevWT130_3P4W,         {11, 16, 19, 23, 26, 0},    {},                       1, false},
    {DevName2535_1P2W,         Dev2535_1P2W,          {8, 13, 13, 21, 24, 27},    {9, 14, 17, 21, 24, 27},  1, false},
    {DevName2535_3P3W,         Dev2535_3P3W,          {10, 15, 18, 22, 25, 27},   {},                       1, false},
    {DevName2535_3P4W,         Dev2535_3P4W,          {11, 16, 19, 23, 26, 27},   {},                       1, false},
    {DevNameNanovip_1P2W,      DevNanovip_1P2W,       {8, 13, 13, 21, 24, 0},     {},                       2, false},
    {DevNameNanovip_3P3W,      DevNanovip_3P3W,       {12, 15, 13, 21, 24, 0},    {},                       2, false},
    {DevNameIskra_1b,          DevIskra_1b,           {8, 13, 13, 21, 24, 28},    {},                       1, true},
    {DevNameIskra_3u,          DevIskra_3u,           {10, 15, 18, 22, 25, 28},   {},                       1, true},
    {DevNameIskra_4u,          DevIskra_4u,           {11, 16, 19, 23, 26, 28},   {},                       1, true},
    {DevNameIskra_3b,          DevIskra_3b,           {12, 14, 17, 21, 24, 28},   {},                       1, true},
    {DevNameIskra_4b,          DevIskra_4b,           {9, 14, 17, 21, 24, 28},    {},                       1, true},
    {DevNameIskra_4uRecLN,     DevIskra_4uRecLN,      {11, 16, 19, 23, 26, 28},   {},                       5, true},
    {DevNameIskra_4uRecLL,     DevIskra_4uRecLL,      {11, 16, 60, 23, 26, 28},   {},                       5, true},
    {DevNameIskra_1bRec,       DevIskra_1bRec,        {8, 13, 13, 21, 24, 28},    {},                       2, true},
    {DevNameIskra_VoltageOnly, DevIskra_VoltageOnly,  {9, 14, 19, -1, -1, 28},    {},                       1, true},
    {DevNameNorma_1P2W,        DevNorma_1P2W,         {8, 13, 13, 21, 24, 0},     {},                       2, false},
    {DevNameNorma_3P4W,        DevNorma_3P4W,         {11, 16, 19, 23, 26, 0},    {},                       2, false},
};

QString RowText(int entry) {
  if (entry == 0) return QString();
  if (entry < 0) return QStringLiteral("-");
  return LT(u"WiringTexts", entry);
}

}  // namespace

const DeviceTableEntry* FindDeviceEntry(const QString& name) {
  for (const DeviceTableEntry& e : kTable)
    if (name == QStringView(e.name)) return &e;
  return nullptr;
}

const DeviceTableEntry* DeviceTable(int* count) {
  if (count) *count = int(std::size(kTable));
  return kTable;
}

QString DriverNotAvailableText(const QString& name) {
  // A name of a family whose driver is missing from this build can only come
  // from a project made elsewhere.
  return LT(u"DeviceMessages", u"DriverMissing")
      .arg(name);
}

void GetDeviceWiringInfo(const QString& name) {
  auto& s = St();
  const DeviceTableEntry* e = FindDeviceEntry(name);
  if (!e) {
    for (QString& row : s.DeviceWiringInfo) row.clear();
    s.MinInterval = 1;
    for (bool& c : s.DeviceCaps) c = false;
    return;
  }
  const int* rows = (e->rows1[0] != 0 && IsWiringOne()) ? e->rows1 : e->rows;
  for (int i = 0; i < 6; ++i) s.DeviceWiringInfo[i] = RowText(rows[i]);
  s.MinInterval = e->minInterval;
  for (bool& c : s.DeviceCaps) c = e->caps;
}

QStringList DevicesForConfiguration(int conf) {
  auto names = [](std::initializer_list<const char16_t*> list) {
    QStringList r;
    for (const char16_t* n : list) r << QString::fromUtf16(n);
    return r;
  };
  switch (conf) {
    case 0:
      return names({DevNameIskra_1b, DevNameNanovip_1P2W, DevNameNorma_1P2W, DevNameWT130_1P2W, DevName2535_1P2W});
    case 1:
    case 2:
      return names({DevNameIskra_3b, DevNameIskra_4b, DevNameIskra_3u, DevNameIskra_4u, DevNameNanovip_3P3W,
                    DevNameNorma_3P4W, DevNameWT130_1P2W, DevNameWT130_3P3W, DevNameWT130_3P4W, DevName2535_1P2W,
                    DevName2535_3P3W, DevName2535_3P4W});
    case 3:
      return names({DevNameIskra_1bRec});
    case 4:
      return names({DevNameIskra_4uRecLN, DevNameIskra_4uRecLL});
    case 5:
      return names({DevNameIskra_4uRecLL});
    case 6:
      return names({DevNameIskra_VoltageOnly});
    default:
      return {};
  }
}
