#pragma once

#include <QLabel>
#include <QWidget>

// A link-style label: 13-pixel text, highlighted while the mouse is over it, clicked by mouse.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHighlighted(bool on);
};

// The home page: links to the five outstanding-items workspaces with their counts, and to
// the wizards.
class TFrameHome : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameHome(QWidget *parent = nullptr);

    // Counts of the outstanding actions, risk assessments, DSE assessments, equipment and skills.
    void setCounts(int actions, int ra, int dse, int equipment, int skills);
    LinkLabel *outstandingLink(int index) const { return m_outstanding[index]; }
    LinkLabel *wizardLink(int index) const { return m_wizards[index]; }

    static const char *const kOutstandingPrefixes[5];
    static const int kOutstandingCodes[5];
    static const char *const kWizardCaptions[5];
    static const char *const kWizardCommands[5];

signals:
    void switchRequested(int code);
    void wizardRequested(const QString &command);

private:
    LinkLabel *m_outstanding[5] = {};
    LinkLabel *m_wizards[5] = {};
};
