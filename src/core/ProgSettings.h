#pragma once
// Per-user program settings; each property has a default and is saved when set.
class clsProgSettings {
 public:
  clsProgSettings();
};
