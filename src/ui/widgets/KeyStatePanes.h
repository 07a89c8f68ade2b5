#pragma once

#include "crv_ui_widgets_export.h"

#include <QLabel>
#include <QWidget>

// Status-bar panes for the Caps Lock, Insert, Num Lock and Scroll Lock keys. Qt offers no
// portable way to read lock states, so the panes follow the key presses the application
// sees; Insert starts in insert mode, the locks start off. A pane is greyed while its key is off.
class CRV_UI_WIDGETS_EXPORT KeyStatePanes : public QWidget
{
    Q_OBJECT
public:
    enum Key { CapsLock, Insert, NumLock, ScrollLock };

    explicit KeyStatePanes(QWidget *parent = nullptr);
    ~KeyStatePanes() override;

    bool isOn(Key key) const { return m_on[key]; }
    QString paneText(Key key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    bool m_on[4] = {false, true, false, false};
    QLabel *m_panes[4] = {};
};
