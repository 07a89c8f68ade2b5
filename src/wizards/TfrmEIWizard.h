#pragma once

#include "exchange/ExchangeFormat.h"
#include "wizards/WizardShell.h"

#include <QPair>
#include <QVector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Moves risk assessments between databases through an exchange file: export writes the ticked
// assessments, import adds a file's assessments with new numbers, asking for new names and for
// missing departments, locations and authors. The work runs when Finish is pressed on the
// result page; the reading, writing and saving are the exchange classes'.
class TfrmEIWizard : public WizardShell
{
    Q_OBJECT
public:
    TfrmEIWizard(TdmDM &dm, QWidget *host);
    ~TfrmEIWizard() override;

    void Init() {}
    void LoadRec() {}

    bool exporting() const;

    // tsWelcome
    QRadioButton *rbExport, *rbImport;
    // tsRecords
    QTreeWidget *lvRecords;
    // tsFileName
    QLabel *lblFileHeading;
    QLineEdit *edFileName;
    QPushButton *btnBrowse;
    // tsResult
    QLabel *lblProgress, *lblSummary;
    QProgressBar *pbProgress;
    QPlainTextEdit *mmSummary;
    QPushButton *btnSave;

    // Column of the list, descending: primary key first.
    using SortKey = QPair<int, bool>;
    QVector<SortKey> sortKeys() const { return m_sortKeys; }
    void ColumnClick(int column);
    void checkRows(bool selectedOnly, int how); // how: 0 untick, 1 tick, 2 invert

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Host;

    void buildPages();
    void LoadRecords();
    // Next on the records and file pages; false keeps the user there.
    bool recordsChosen();
    bool fileChosen();
    // Finish: the export or the import.
    void run();
    void sortRows();
    bool Compare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;
    QVector<int> tickedNumbers() const;
    void browse();
    void PrepareResult();
    void XMLCreate();
    void XMLLoad();
    void saveSummary();

    int m_recordCount = 0;
    QVector<SortKey> m_sortKeys;
    // The checked import file, read again as the import goes.
    QString m_importPath;
    ExchangeFormat::Limits m_limits;
};
