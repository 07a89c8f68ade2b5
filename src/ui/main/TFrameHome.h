#pragma once

#include "data/Workspaces.h"

#include <QLabel>
#include <QWidget>

#include <array>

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

// The home page: links to the outstanding-items workspaces with their counts, and to the wizards.
class TFrameHome : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameHome(QWidget *parent = nullptr);

    static constexpr int kOutstandingCount = 6;
    static constexpr int kWizardCount = 5;

    // Counts of the outstanding actions, risk assessments, DSE assessments, equipment, skills and
    // RIDDOR reports.
    void setCounts(const std::array<int, kOutstandingCount> &counts);
    LinkLabel *outstandingLink(int index) const { return m_outstanding[index]; }
    LinkLabel *wizardLink(int index) const { return m_wizards[index]; }
    // To the overview of accidents, risks, actions and what falls due.
    LinkLabel *overviewLink() const { return m_overview; }

    static const char *const kOutstandingPrefixes[kOutstandingCount];
    static const Workspace::Code kOutstandingCodes[kOutstandingCount];
    static const char *const kWizardCaptions[kWizardCount];
    static const char *const kWizardCommands[kWizardCount];

signals:
    void switchRequested(Workspace::Code code);
    void wizardRequested(const QString &command);

private:
    LinkLabel *m_outstanding[kOutstandingCount] = {};
    LinkLabel *m_wizards[kWizardCount] = {};
    LinkLabel *m_overview = nullptr;
};
