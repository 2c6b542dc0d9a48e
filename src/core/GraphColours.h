#pragma once
// Colour per quantity index, stored per user.
class clsGraphColours {
 public:
  clsGraphColours();
};
