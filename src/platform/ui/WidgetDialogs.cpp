/*
 * Shows Qt's file, colour and print dialogs modally over the active window and turns their outcome
 * into plain values for the caller. The file dialog is set up from the request in a fixed order:
 * Qt's own widgets are chosen and sized, then come the filters, the directory and the proposed
 * name. Cancelling yields an empty result or false and leaves the caller's colour and the selected
 * printer as they were.
 */
#include "platform/ui/WidgetDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

#include "platform/Colours.h"
#include "platform/Printers.h"

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  static const QRegularExpression trailingParen(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (const auto& [label, pattern] : SplitFileFilter(filter)) {
    QStringList pats;
    for (const QString& p : pattern.split(u';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      // Case variants are added without duplicates: "*.Mdb" gives "*.Mdb *.mdb *.MDB", "*.mdb"
      // gives two entries and "*.*" just one.
      if (!pats.contains(t)) pats << t;
      if (!pats.contains(t.toLower())) pats << t.toLower();
      if (!pats.contains(t.toUpper())) pats << t.toUpper();
    }
    QString l = label;
    // A label such as "Data (*.mdb)" loses its closing bracket group, because the patterns are put
    // in brackets again below.
    l.remove(trailingParen);
    out << QStringLiteral("%1 (%2)").arg(l, pats.join(u' '));
  }
  return out;
}

namespace {

// The toolkit's dialog cuts its size, type and date columns to fixed widths
// ("120…KiB"): they take the width of their longest text, the name column
// the rest of a dialog wide enough for all four.
void GiveColumnsRoom(QFileDialog& dlg) {
  if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  const QFontMetrics fm(dlg.font());
  QSize size = dlg.sizeHint().expandedTo(QSize(fm.averageCharWidth() * 130, fm.height() * 32));
  const QWidget* over = dlg.parentWidget();
  const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
  if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dlg.resize(size);
}

}  // namespace

FileDialogResult WidgetDialogs::fileDialog(const FileDialogRequest& r) {
  QFileDialog dlg(QApplication::activeWindow(), r.title);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  // Has to follow the option above: the tree view it looks for belongs to Qt's own dialog, not to
  // a native one.
  GiveColumnsRoom(dlg);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // the program asks itself
  dlg.setAcceptMode(r.kind == FileDialogRequest::Kind::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
  dlg.setFileMode(r.kind == FileDialogRequest::Kind::Save ? QFileDialog::AnyFile
                                                          : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // The request counts filters from 1: index 2 picks filters[1], while 0 or a number past the
    // end leaves the preselection alone.
    const int idx = r.filterIndex - 1;
    if (idx >= 0 && idx < filters.size()) dlg.selectNameFilter(filters[idx]);
  }
  const QFileInfo proposal(r.fileName);
  QString dir = r.initialDir;
  // The request's directory wins, then the folder of an absolute proposed name, then the working
  // directory.
  if (dir.isEmpty() && !r.fileName.isEmpty() && proposal.isAbsolute()) dir = proposal.absolutePath();
  if (dir.isEmpty()) dir = QDir::currentPath();
  dlg.setDirectory(dir);
  // A name with "*" is a pattern rather than a file, so it is not preselected.
  if (!r.fileName.isEmpty() && !r.fileName.contains(u'*')) dlg.selectFile(proposal.fileName());
  if (dlg.exec() != QDialog::Accepted) return {};
  const QStringList files = dlg.selectedFiles();
  if (files.isEmpty()) return {};
  return {true, files.first()};
}

// The number is both the colour shown first and the result; Qt returns an invalid colour on
// cancel, and then it stays unchanged.
bool WidgetDialogs::chooseColour(int32_t& colour) {
  const QColor c = QColorDialog::getColor(ColourFromNumber(colour), QApplication::activeWindow());
  if (!c.isValid()) return false;
  colour = NumberFromColour(c);
  return true;
}

bool WidgetDialogs::printerSetup() {
  QPrinter printer;
  const QString current = CurrentPrinterName();
  if (!current.isEmpty()) printer.setPrinterName(current);
  QPrintDialog dlg(&printer, QApplication::activeWindow());
  if (dlg.exec() != QDialog::Accepted) return false;
  SelectPrinter(printer.printerName());
  return true;
}
