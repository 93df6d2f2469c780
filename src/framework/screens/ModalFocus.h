#pragma once

class QDialog;

// Runs the dialog modally (QDialog::exec) and afterwards gives the keyboard back to where it
// was: the window that was active when the dialog opened becomes active again and its field
// gets the focus back. Without this, closing a modal box may leave no window active (no
// window manager hands it back, or another of the program's windows gets it) and the
// operator's next key goes nowhere. Returns exec's result.
int ExecReturningFocus(QDialog &dialog);
