/*
 * Builds the common frame of the project pages and keeps track of which pages are loaded. The
 * constructor lays out the caption row, the contents area and the navigation buttons, which ask
 * the page's own check before they leave it. Unload ends a page once, and from then on
 * LoadedPageForm no longer returns it, even while its entry is still in the map.
 * AddValueGridControls adds the chart and grids of the value pages under fixed object names, by
 * which other functions find them again.
 */
#include "core/ui/PageForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/ui/PageWidgetsUi.h"
#include "platform/Twips.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"

PageForm::PageForm(int page, const QString& objectName, const QString& caption, bool hasForward,
                   QWidget* parent)
    : QWidget(parent), page_(page) {
  setObjectName(objectName);
  setWindowTitle(caption);
  auto* outer = new QVBoxLayout(this);
  caption_ = new QLabel(caption, this);
  caption_->setObjectName(QStringLiteral("lblPageCaption"));
  QFont f = caption_->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  caption_->setFont(f);
  // The caption row: the page's caption and, at its right end, the
  // instrument's identification on the pages that carry it.
  auto* captionRow = new QHBoxLayout();
  captionRow->addWidget(caption_);
  captionRow->addStretch(1);
  // Stays hidden and empty until AddDeviceIdLabel finds it by its name, fills it and shows it.
  auto* deviceId = new QLabel(this);
  deviceId->setObjectName(QStringLiteral("lblDeviceID"));
  deviceId->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  deviceId->hide();
  captionRow->addWidget(deviceId);
  outer->addLayout(captionRow);
  body_ = new QVBoxLayout();
  outer->addLayout(body_, 1);
  auto* nav = new QHBoxLayout();
  cmdBack = new QPushButton(CommonWordOr(10, LT(u"CommonWords", u"Back")), this);
  cmdBack->setObjectName(QStringLiteral("cmdBack"));
  nav->addWidget(cmdBack);
  nav->addStretch(1);
  if (hasForward) {
    cmdForw = new QPushButton(CommonWordOr(11, LT(u"CommonWords", u"Forward")), this);
    cmdForw->setObjectName(QStringLiteral("cmdForw"));
    nav->addWidget(cmdForw);
  }
  outer->addLayout(nav);
  // The check is virtual and runs at the click, so the derived page's override decides whether the
  // page is left.
  connect(cmdBack, &QPushButton::clicked, this, [this] {
    if (CanGoBack()) GoFromPage(page_, false);
  });
  if (cmdForw)
    connect(cmdForw, &QPushButton::clicked, this, [this] {
      if (CanGoForward()) GoFromPage(page_, true);
    });
}

PageForm::~PageForm() = default;

void PageForm::Unload() {
  if (unloaded_) return;
  // Set before the handlers run, so a second Unload called from within them returns at once.
  unloaded_ = true;
  OnUnload();
  // Taken before hide(), while the page is still in its place. PageUnloaded gets it in twips, the
  // vertical value first.
  const QPoint pos = mapToGlobal(QPoint(0, 0));
  hide();
  PageUnloaded(page_, static_cast<int32_t>(PixelsToTwipsY(pos.y())),
               static_cast<int32_t>(PixelsToTwipsX(pos.x())));
}

namespace {
// The area of the mini chart: the picture fills it between the scale labels
// and follows its size; the chart is drawn anew at the new size.
class ChartArea : public QWidget {
 public:
  explicit ChartArea(QWidget* form) : QWidget(form), form_(form) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    auto* pic = findChild<KPictureBox*>(QStringLiteral("Picture1"));
    if (!pic) return;
    // The widest label on each side decides how much room the picture leaves there.
    int left = 0, right = 0, labelHeight = 0;
    for (int k = 0; k <= 5; ++k) {
      if (auto* l = findChild<QLabel*>(QStringLiteral("lblLeft_%1").arg(k))) left = std::max(left, l->width());
      if (auto* r = findChild<QLabel*>(QStringLiteral("lblRight_%1").arg(k))) {
        right = std::max(right, r->width());
        labelHeight = std::max(labelHeight, r->height());
      }
    }
    const int gap = 8;
    const int top = labelHeight / 2;
    // With left labels 20 wide, right labels 36 wide and 16 high, an area of 360 by 140 gives a
    // picture at (28, 8) of 288 by 124. The minimum of 2 keeps the size positive in a very small
    // area.
    pic->setGeometry(left + gap, top, std::max(2, width() - left - right - 2 * gap),
                     std::max(2, height() - 2 * top));
    // DrawScaleBar needs the form rather than this area, since it looks up the picture and labels
    // from there; it also moves the labels to the new picture edges.
    if (form_->isVisible()) DrawScaleBar(form_, true);
  }

 private:
  QWidget* form_;
};
}  // namespace

void PageForm::AddValueGridControls(QBoxLayout* into, KGrid*& header, KGrid*& values, QScrollBar*& scroll,
                                    QComboBox*& engine) {
  QBoxLayout* box = into ? into : Body();
  auto* row = new QHBoxLayout();
  auto* chartArea = new ChartArea(this);
  chartArea->setObjectName(QStringLiteral("chartArea"));
  chartArea->setMinimumSize(360, 140);
  auto* pic = new KPictureBox(this);
  pic->setObjectName(QStringLiteral("Picture1"));
  // The picture has to be a child of the chart area, because resizeEvent searches for it there;
  // the geometry set next holds until the first resize.
  pic->setParent(chartArea);
  pic->setGeometry(50, 10, 260, 110);
  // The scale labels: the fraction of the scale end at each grid line.
  for (int k = 0; k <= 5; ++k) {
    // Both sides name the same grid line: k = 3 gives 0.6 on the left and 60 % on the right.
    auto* l = new QLabel(NumberToLocalText(k / 5.0), chartArea);
    l->setObjectName(QStringLiteral("lblLeft_%1").arg(k));
    l->adjustSize();
    auto* r = new QLabel(QString::number(20 * k) + QStringLiteral(" %"), chartArea);
    r->setObjectName(QStringLiteral("lblRight_%1").arg(k));
    r->adjustSize();
  }
  row->addWidget(chartArea, 1);
  engine = new QComboBox(this);
  engine->setObjectName(QStringLiteral("cboEngine"));
  row->addWidget(engine, 0, Qt::AlignTop);
  box->addLayout(row, 1);
  header = new KGrid(this);
  header->setObjectName(QStringLiteral("flxHeader"));
  // Tab moves on to the next control instead of through the cells.
  header->setTabKeyNavigation(false);
  // A provisional limit of 58 pixels for three rows; LayoutValueGrids replaces it with the real
  // row height.
  header->setMaximumHeight(3 * 18 + 4);
  box->addWidget(header);
  auto* gridRow = new QHBoxLayout();
  values = new KGrid(this);
  values->setObjectName(QStringLiteral("flxvalues"));
  values->setTabKeyNavigation(false);
  gridRow->addWidget(values, 1);
  scroll = new QScrollBar(Qt::Vertical, this);
  scroll->setObjectName(QStringLiteral("ScrollFlex"));
  gridRow->addWidget(scroll, 0, Qt::AlignTop);
  box->addLayout(gridRow, 1);
  // Both horizontal bars are permanently shown, which matches the bar height LayoutValueGrids adds
  // to each grid.
  header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  values->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  values->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  values->SetRows(0);
  scroll->setRange(1, 1);
  // A hidden drawing surface: DrawColourLegend paints on it and takes the image for the header
  // cells.
  auto* legend = new KPictureBox(this);
  legend->setObjectName(QStringLiteral("picColour"));
  legend->resize(12, 11);
  legend->hide();
}

// A deleted form leaves its entry behind with a null pointer, so a found key does not prove that a
// page is loaded; LoadedPageForm makes that test.
std::map<int, QPointer<PageForm>>& PageForms() {
  static std::map<int, QPointer<PageForm>> m;
  return m;
}

PageForm* LoadedPageForm(int page) {
  auto it = PageForms().find(page);
  if (it == PageForms().end() || !it->second || it->second->Unloaded()) return nullptr;
  return it->second.data();
}

namespace {
// The pointer turns null by itself when the area is destroyed, and PageArea then returns nullptr.
QPointer<QWidget>& pageArea() {
  static QPointer<QWidget> area;
  return area;
}
}  // namespace

void SetPageArea(QWidget* area) { pageArea() = area; }
QWidget* PageArea() { return pageArea().data(); }
