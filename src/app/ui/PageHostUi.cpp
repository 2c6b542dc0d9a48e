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
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF1.h"
#include "measurement/ui/FormF2.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "printing/ui/FormF9.h"

PageForm* CreatePageForm(int page) {
  // Loading a page runs its caption translation first, so that the page
  // builds its captions from the translated text table.
  switch (page) {
    case 1: TranslateFormF1(); break;
    case 2: TranslateFormF2(); break;
    case 3: TranslateFormF3(); break;
    case 4: TranslateFormF4(); break;
    case 5: TranslateFormF5(); break;
    case 6: TranslateFormF6(); break;
    case 8: TranslateFormF8(); break;
    case 9: TranslateFormF9(); break;
    case 10: TranslateFormF10(); break;
    default: break;
  }
  switch (page) {
    case 1: return new FormF1();
    case 2: return new FormF2();
    case 3: return new FormF3();
    case 4: return new FormF4();
    case 5: return new FormF5();
    case 6: return new FormF6();
    case 8: return new FormF8();
    case 9: return new FormF9();
    case 10: return new FormF10();
    default: return nullptr;
  }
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
  switch (page) {
    case 1: InitPageF1(1); break;
    case 2: InitPageF2(1); break;
    case 3: InitPageF3(1); break;
    case 4: InitPageF4(1); break;
    case 5: InitPageF5(1); break;
    case 6: InitPageF6(1); break;
    case 8: InitPageF8(1); break;
    case 9: InitPageF9(1); break;
    case 10: ShowMotorDataWindow(1); break;
    default: break;
  }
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
