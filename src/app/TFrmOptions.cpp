/*
 * Builds the options editor over the OPTIONS dataset. It hides the commands that do not apply to a
 * single row, rebuilds the File menu, adds one form tab per group of columns and appends the
 * Reminders tab. The attachment limit's spin box gets a range of 1 to kMaxAttachmentMb and every
 * other spin box 0 to kMaxPeriod. m_forms keeps the forms in tab order.
 */
#include "app/TFrmOptions.h"

#include "app/ReminderOptionsPage.h"
#include "data/Attachments.h"
#include "ui/controls/DBChoiceControls.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

TFrmOptions::TFrmOptions(TDMod &dm, QWidget *parent)
    : TFrmEditorBase(dm, dm.pFIBDataSetOptions, QStringLiteral("Options"), parent)
{
    setObjectName(QStringLiteral("TFrmOptions"));
    setWindowTitle(QStringLiteral("Maintain Options"));
    // The one row is edited and saved, never added, deleted or printed.
    for (QAction *a : {newAction(), deleteAction(), printAction(), previewAction()})
        a->setVisible(false);
    saveAction()->setToolTip(QStringLiteral("Post"));
    // Hidden commands would leave their separators behind.
    QMenu *file = fileMenu();
    file->clear();
    file->addActions({editAction(), saveAction()});
    file->addSeparator();
    file->addAction(closeAction());

    // Most fields are whole-number spin boxes; this builds the FormField for one caption and
    // column.
    const auto spin = [](const char *caption, const char *column) {
        return FormField{QLatin1String(caption), QLatin1String(column), ControlKind::Spin};
    };
    const struct
    {
        const char *title;
        QVector<FormField> rows;
    } pages[] = {
        {"Risk Assessments", {spin("Reminder Period:", "RA_REMINDER_PERIOD"), spin("Review Period:", "RA_REVIEW_PERIOD")}},
        {"Skills and Quals.", {spin("Reminder Period:", "SKILL_QUAL_REMINDER_PERIOD")}},
        {"Equipment", {spin("Reminder Period:", "EQPT_REMINDER_PERIOD"), spin("Test Period:", "EQPT_TEST_PERIOD")}},
        {"Display Screen Equipment",
         {spin("Reminder Period:", "DSE_REMINDER_PERIOD"), spin("Review Period:", "DSE_ASSESSMENT_PERIOD")}},
        {"Actions", {spin("Reminder Period:", "ACTION_REMINDER_PERIOD")}},
        {"Server Edition",
         {{QStringLiteral("Log Database Changes"), QStringLiteral("LOG"), ControlKind::Check},
          {QStringLiteral("Central Email Address:"), QStringLiteral("CENTRAL_REPORTING_EMAIL"), ControlKind::Text}}},
        {"Attachments", {spin("Largest File (MB):", "ATTACHMENT_LIMIT_MB")}},
    };
    for (const auto &page : pages) {
        // A database of an older schema keeps no attachments.
        if (page.rows.first().column == QLatin1String("ATTACHMENT_LIMIT_MB") && !Attachments::keptIn(dm))
            continue;
        Form form = addFormTab(QLatin1String(page.title), page.rows);
        for (const FormField &f : page.rows) {
            // control<DBSpinBox> is checked for null before use, so the check and text fields get
            // no range or width here.
            if (auto *box = form.control<DBSpinBox>(f.column)) {
                // The attachment limit starts at 1, while periods may be 0.
                if (f.column == QLatin1String("ATTACHMENT_LIMIT_MB"))
                    box->setRange(1, kMaxAttachmentMb);
                else
                    box->setRange(0, kMaxPeriod);
                box->setFixedWidth(130);
            }
        }
        m_forms << form;
    }
    // The e-mail reminders keep their own settings row, saved from their own window.
    tabs()->addTab(new ReminderOptionsPage(dm, this), QStringLiteral("Reminders"));
    // Selects the first tab, since the Reminders tab was the last one added.
    tabs()->setCurrentIndex(0);
    // Every tab's caption in view: the window is never narrower than its tab bar.
    tabs()->setUsesScrollButtons(false);
    tabs()->setElideMode(Qt::ElideNone);
    // A starting size only; the tab bar settings above keep the window at least as wide as its
    // captions.
    resize(720, 300);
}
