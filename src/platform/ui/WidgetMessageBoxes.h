#pragma once
#include "platform/MessageBoxService.h"

// Message boxes shown with the window toolkit.
class WidgetMessageBoxes : public MessageBoxService {
 public:
  MsgResult show(const MessageBoxRequest& request) override;
};
