#pragma once

class QDialog;

// Shows the dialog first, so that it is laid out and placed before its
// modal run starts; returns the run's result.
int ShowAndExec(QDialog* dialog);
