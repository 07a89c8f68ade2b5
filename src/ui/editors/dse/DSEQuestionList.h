#pragma once

#include "ui/editors/DetailToolBar.h"

#include <QVector>
#include <QWidget>

class Dataset;
class QAction;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

// The answers of one DSE assessment as a list of panels, two in sight at a time: each shows a
// question with its "Yes or No" box and comments. Working in a panel makes its row the current
// one, which first saves the row left behind. Save and Cancel above act on the current row.
// Rows are never added or removed here: the database provides one per standard question.
class DSEQuestionList : public QWidget
{
    Q_OBJECT
public:
    explicit DSEQuestionList(Dataset *answers, QWidget *parent = nullptr);

    QAction *saveAction() const { return m_bar->saveAction(); }
    QAction *cancelAction() const { return m_bar->cancelAction(); }
    int panelCount() const { return int(m_panels.size()); }
    QPlainTextEdit *question(int row) const { return m_panels.value(row).question; }
    QCheckBox *answer(int row) const { return m_panels.value(row).answer; }
    QPlainTextEdit *comments(int row) const { return m_panels.value(row).comments; }
    QFrame *panel(int row) const { return m_panels.value(row).frame; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // What ticking a panel's box and typing into its comments do.
    void setAnswer(int row, bool yes);
    void setComments(int row, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QFrame *frame = nullptr;
        QPlainTextEdit *question = nullptr;
        QCheckBox *answer = nullptr;
        QPlainTextEdit *comments = nullptr;
    };

    void rebuild();
    void sizePanels();
    Panel makePanel(int row);
    void loadPanel(int row);
    void markCurrent();
    void updateCommands();
    // Makes row the dataset's current row; false when the row left behind could not be saved.
    bool enter(int row);
    void write(int row, const QString &field, const QVariant &value);

    Dataset *m_ds;
    DetailToolBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_list = nullptr;
    QVector<Panel> m_panels;
    bool m_loading = false;
};
