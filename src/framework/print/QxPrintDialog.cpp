/*
 * Fills in the dialog when it opens and turns any command into a cancelled job, which PrintBitmap
 * notices by polling IsAborted.
 */
#include "framework/print/QxPrintDialog.h"

bool QxPrintDialog::PrintDialogProc(Event event) {
    switch (event) {
        case Event::Init:
            SetItemText(Item::Printer, "on " + printer_ + " on " + port_);
            FocusItem(Item::Cancel);
            CenterOnScreen();
            return true;
        case Event::Command:
            aborted_ = true;
            CloseWindow();
            return true;
        case Event::Other: break;
    }
    return false;
}
