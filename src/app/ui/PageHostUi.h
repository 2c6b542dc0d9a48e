#pragma once
// The window side of the page model: keeps the one instance of each page
// form, shows it inside the main window's page area and unloads it.
#include "core/PageModel.h"
#include "core/ui/PageForm.h"


// The page form, created on first use.
PageForm* LoadPageForm(int page);

class PageHostUi : public PageHost {
 public:
  void SetUpPage(int page) override;
  void AddDeviceIdLabel(int page) override;
  void ShowPage(int page) override;
  void UnloadPage(int page) override;
  void StopTimer(int page) override;
  void RefreshPage(int page) override;
  bool EngineMenuEnabled() const override;
};

// Creates the page form of a page number (1..6, 8, 9, 10); nullptr for others.
PageForm* CreatePageForm(int page);

// Registers the one PageHostUi with the page model.
void InstallPageHost();
// Unloads every loaded page form without the leave steps (program end).
void DestroyAllPageForms();
