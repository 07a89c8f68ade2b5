#pragma once

#include "crv_ui_widgets_export.h"

#include <QString>

class QLabel;
class QWidget;

// The title bar across the top of a workspace panel: 25 pixels high, white 13-pixel text on the
// active caption colour.
CRV_UI_WIDGETS_EXPORT QLabel *panelTitleBar(const QString &text, QWidget *parent);
