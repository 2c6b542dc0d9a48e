#include "app/ui/PageHostUi.h"

#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <map>

#include "core/LanguageFiles.h"
#include "core/UiBridge.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageForm.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormF8.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF1.h"
#include "measurement/ui/FormF2.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "printing/ui/FormF9.h"

namespace {

// What the host needs of a page: the caption translation that runs before
// the page is built, the page's form, and the set-up that fills it.
struct PageEntry {
  int page;
  void (*translate)();
  PageForm* (*create)();
  void (*setUp)(int arg);
};

template <class F>
PageForm* Create() {
  return new F();
}

constexpr PageEntry kPages[] = {
    {1, TranslateFormF1, Create<FormF1>, InitPageF1},   {2, TranslateFormF2, Create<FormF2>, InitPageF2},
    {3, TranslateFormF3, Create<FormF3>, InitPageF3},   {4, TranslateFormF4, Create<FormF4>, InitPageF4},
    {5, TranslateFormF5, Create<FormF5>, InitPageF5},   {6, TranslateFormF6, Create<FormF6>, InitPageF6},
    {8, TranslateFormF8, Create<FormF8>, InitPageF8},   {9, TranslateFormF9, Create<FormF9>, InitPageF9},
    {10, TranslateFormF10, Create<FormF10>, ShowMotorDataWindow},
};

const PageEntry* EntryOf(int page) {
  for (const PageEntry& e : kPages)
    if (e.page == page) return &e;
  return nullptr;
}

}  // namespace

PageForm* CreatePageForm(int page) {
  const PageEntry* e = EntryOf(page);
  if (!e) return nullptr;
  // Loading a page runs its caption translation first, so that the page
  // builds its captions from the translated text table.
  e->translate();
  return e->create();
}

PageForm* LoadPageForm(int page) {
  if (PageForm* f = LoadedPageForm(page)) return f;
  PageForm* f = CreatePageForm(page);
  if (!f) return nullptr;
  if (QWidget* area = PageArea()) {
    f->setParent(area);
    if (area->layout()) area->layout()->addWidget(f);
  }
  f->hide();
  // The page is set up at the size it is shown with: what its set-up draws
  // or reads for its controls' sizes is then done once.
  if (QWidget* area = PageArea(); area && area->isVisible()) LayOutHiddenAt(f, area->contentsRect());
  PageForms()[page] = f;
  return f;
}

void PageHostUi::SetUpPage(int page) {
  if (!LoadPageForm(page)) return;
  if (const PageEntry* e = EntryOf(page)) e->setUp(1);
}

void PageHostUi::AddDeviceIdLabel(int page) {
  if (PageForm* f = LoadedPageForm(page)) ::AddDeviceIdLabel(f);
}

void PageHostUi::ShowPage(int page) {
  if (PageForm* f = LoadedPageForm(page)) f->show();
}

void PageHostUi::UnloadPage(int page) {
  auto it = PageForms().find(page);
  if (it == PageForms().end()) return;
  QPointer<PageForm> f = it->second;
  if (!f) {
    PageForms().erase(it);
    return;
  }
  // The form stays in the map while its unload handler runs, so that the
  // leave steps still reach it (StopPageTimer stops its timer).
  f->Unload();
  it = PageForms().find(page);
  if (it != PageForms().end() && it->second == f) PageForms().erase(it);
  if (!f) return;
  if (QWidget* area = PageArea(); area && area->layout()) area->layout()->removeWidget(f);
  f->deleteLater();
}

void PageHostUi::StopTimer(int page) {
  // Also a form whose unload is under way: its timer must not tick again.
  auto it = PageForms().find(page);
  if (it == PageForms().end() || !it->second) return;
  if (QTimer* t = it->second->PageTimer()) t->stop();
}

void PageHostUi::RefreshPage(int page) {
  if (PageForm* f = LoadedPageForm(page)) f->RefreshPage();
}

bool PageHostUi::EngineMenuEnabled() const { return Ui().MenuEnabled(QStringLiteral("mnuEngine")); }

void InstallPageHost() {
  static PageHostUi host;
  SetPageHost(&host);
}

void DestroyAllPageForms() {
  auto all = PageForms();
  PageForms().clear();
  for (auto& [page, f] : all)
    if (f) delete f.data();
}
