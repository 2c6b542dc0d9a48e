/*
 * Creates the shared signal sender on the first call and keeps it.
 */
#include "core/PageSignals.h"

PageSignals& Pages() {
  static PageSignals sender;
  return sender;
}
