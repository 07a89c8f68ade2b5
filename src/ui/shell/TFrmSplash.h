#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;
class QTimer;

// The start-up splash. OK, or the timer 15 seconds after creation, ends it with OK; a click on
// its bare background or closing it through the window manager ends it as Cancel.
class TFrmSplash : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15000;

    explicit TFrmSplash(QWidget *parent = nullptr);

    QLabel *ImagePicture;
    QLabel *ImageLogo;
    QLabel *LabelTitle;
    QPushButton *BtnOK;
    QTimer *Timer1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
