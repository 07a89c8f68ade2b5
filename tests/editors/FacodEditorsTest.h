#pragma once

// The first aid and case of disease editors on copies of the sample database, driven offscreen
// as a health and safety officer uses them; every question is answered through the message
// service, and the reports they print are rendered and read back. The record rules are tested in
// tst_facodeditors.cpp, the ways in and out (actions, printing, the main window) in FacodFlows.cpp.
#include "EditorTestKit.h"
#include "PdfText.h"

#include "data/SettingsNames.h"
#include "reports/TRMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/ar/ARInjuredPage.h"
#include "ui/editors/cod/TFrmCOD.h"
#include "ui/editors/fa/TFrmFA.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Messages::Answer;

namespace facodtest {

// What the user does in a drop-down list: picks the row, which the box reports as activated.
inline void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Typing into an editable drop-down, a key at a time.
inline void typeInto(QComboBox *box, const QString &text)
{
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

inline void typeInto(QWidget *w, const QString &text)
{
    QTest::keyClicks(w, text);
}

using editortest::doubleClickRow;

inline QString pdfText(const QString &pdf)
{
    return pdftext::lines(pdf).join(u'\n');
}

inline QString stateText(Dataset *ds)
{
    return QString::number(int(ds->state()));
}

} // namespace facodtest

using namespace facodtest;

class TstFACODEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<editortest::SampleDatabase> m_sample;
    QTemporaryDir m_dir;
    std::unique_ptr<DmFixture> db;
    QString ann, bob; // a person with every detail, birthday today; one without address, birthday tomorrow

    TDMod &dm() { return *db->dm; }
    Dataset *fa() { return dm().pFIBDataSetFA; }
    Dataset *cod() { return dm().pFIBDataSetCOD; }

    template <typename F> void onNextModal(F check)
    {
        QTimer::singleShot(0, this, [check] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            check(w);
        });
    }

    // The workspace's datasets, as the main window opens them before an editor.
    void workspace(Workspace::Code code)
    {
        QVERIFY(dm().closeAllDataSets());
        dm().pFIBDataSetOrg->open();
        dm().OpenWorkspaceDataSets(code);
    }

    std::unique_ptr<TFrmEditorBase> editor(const QString &kind)
    {
        if (kind == "FA") return std::make_unique<TFrmFA>(dm());
        return std::make_unique<TFrmCOD>(dm());
    }
    Dataset *record(const QString &kind) { return kind == "FA" ? fa() : cod(); }

    // Every required answer of a new record, as the dataset receives it.
    void fillRequired(const QString &kind)
    {
        Dataset *ds = record(kind);
        const QVariantMap values =
            kind == "FA" ? QVariantMap{{"INCIDENT_DATE", QDate::currentDate()},
                                       {"INCIDENT_TIME", QTime(9, 15)},
                                       {"PERSON_NAME", ann},
                                       {"PERSON_ADDR", "1 High St, Leeds, LS1 1AA"},
                                       {"TEL_NBR", "0113 1"},
                                       {"AGE", "30"},
                                       {"GENDER", "Female"},
                                       {"INJURY_OR_CONDITION", "Cut thumb"},
                                       {"TREATMENT", "Plaster"},
                                       {"NAME_OF_CARE_PROVIDER", "Sarah Jane Collins"},
                                       {"AMBULANCE_REQUIRED", "No"}}
                         : QVariantMap{{"AUTHOR_NAME", "Sarah Jane Collins"},
                                       {"AUTHOR_JOB_TITLE", "Health and Safety Manager"},
                                       {"AUTHOR_TEL_NBR", "023 9281 4400"},
                                       {"PERSON_NAME", ann},
                                       {"DOB", QDate(1990, 5, 1)},
                                       {"JOB_TITLE", "Fitter"},
                                       {"GENDER", "Female"},
                                       {"IS_THE_AFFECTED_PERSON", "one of your employees"},
                                       {"DISEASE_REPORTING", "Occupational dermatitis"},
                                       {"DR_STATEMENT_DATE", QDate::currentDate().addDays(-2)},
                                       {"DR_NAME_AND_ADDR", "Dr Lane, Leeds"},
                                       {"DESCRIBE_WK_THAT_LED_TO_DISEASE", "Wet work with cutting fluids"},
                                       {"REPORT_DATE", QDate::currentDate()}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds->setValue(it.key(), it.value());
    }

    // Fills and saves the action editor that Create Action opens next; m_preset receives what
    // the action came preset with (type, FA_NBR, COD_NBR, description).
    void fillNextAction()
    {
        m_preset.clear();
        onNextModal([this](QWidget *w) {
            auto *a = qobject_cast<TFrmAction *>(w);
            QVERIFY(a);
            Dataset *action = dm().pFIBDataSetAction;
            for (const char *f : {"ASSOCIATED_RECORD_TYPE", "FA_NBR", "COD_NBR", "ACTION_DESCRIPTION"})
                m_preset << action->value(QLatin1String(f)).toString();
            action->setValue("ACTION_CATEGORY", "Training");
            action->setValue("ACTION_TO_BE_TAKEN", "Refresher on safe handling");
            action->setValue("OWNER_NAME", "Sarah Jane Collins");
            a->okButton()->click();
        });
    }
    QStringList m_preset;

    // Print and Preview render the report over the editor's datasets into a PDF, as the printer
    // would receive it: m_printed the reports' names, m_texts the PDFs' texts.
    void renderReports(TRMod &rm)
    {
        m_printed.clear();
        m_texts.clear();
        WindowTable::setReportRunner([this, &rm](QWidget *, const QString &report, const QString &) {
            const QString pdf = m_dir.filePath(QString("%1-%2.pdf").arg(report).arg(m_printed.size()));
            m_printed << report;
            QVERIFY2(rm.renderPdf(report, pdf), qPrintable(report));
            m_texts << pdfText(pdf);
        });
    }
    QStringList m_printed, m_texts;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // tst_facodeditors.cpp: the record rules of each editor.
    void declaredAndShaped_data();
    void declaredAndShaped();
    void ambulanceRule();
    void openedFromAnAccident();
    void personDetails_data();
    void personDetails();
    void authorPickedFromTheList();
    void workAddressRule();
    void affectedPersonDetails_data();
    void affectedPersonDetails();
    void requiredFields_data();
    void requiredFields();
    void dateChecks_data();
    void dateChecks();
    void organisationCopiedAtEachSave();

    // FacodFlows.cpp: actions, printing, and the windows that open the editors.
    void createAction_data();
    void createAction();
    void printAndPreview_data();
    void printAndPreview();
    void firstAidFromStartToEnd();
    void diseaseReportFromStartToEnd();
    void workspacesOpenTheEditors_data();
    void workspacesOpenTheEditors();
    void actionOpensItsRecord_data();
    void actionOpensItsRecord();
    void consentOfThePatient();
};
