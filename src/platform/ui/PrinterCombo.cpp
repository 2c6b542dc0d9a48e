#include "platform/ui/PrinterCombo.h"

#include <QComboBox>

#include "platform/Printers.h"

void FillPrinterCombo(QComboBox& combo) {
  const PrinterList list = FillPrinterCombo();
  combo.addItems(list.names);
  // The index is relative to the names just added.
  combo.setCurrentIndex(list.currentIndex < 0 ? -1 : combo.count() - static_cast<int>(list.names.size()) + list.currentIndex);
}
