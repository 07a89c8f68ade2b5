#pragma once

class QWidget;

// Fields nobody types into look it: shaded like the window behind them.
void shadeReadOnly(QWidget *field);
// Every read-only field (DBText) inside root.
void shadeReadOnlyFields(QWidget *root);
