// The print button of page 6's simulation tab: the simulation print dialog.
#include "evaluation/ui/FormF6.h"

#include "printing/ui/FormH16.h"

void FormF6::cmdPrint_Click() { FormH16::Open(this); }
