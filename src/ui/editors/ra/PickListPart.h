#pragma once

#include <QWidget>

class Dataset;
class DatasetGrid;
class QLabel;
class QPushButton;

// Two lists to choose entries from: the entries chosen (link rows of the record) at the left and
// the entries not chosen yet at the right. Add links every entry selected at the right, Remove
// unlinks every entry selected at the left; a double-click does the same for its list. Both
// then requery the not-chosen list, which the link rows decide.
class PickListPart : public QWidget
{
    Q_OBJECT
public:
    struct Captions
    {
        QString chosen;
        QString notChosen;
    };

    // column: the description column of both lists. maintain: the button that edits the whole
    // list of entries, shown below the not-chosen list.
    PickListPart(Dataset *chosen, Dataset *notChosen, const QString &column, const Captions &captions,
                 QWidget *maintain, QWidget *parent = nullptr);

    Dataset *chosen() const { return m_chosen; }
    Dataset *notChosen() const { return m_notChosen; }
    DatasetGrid *chosenGrid() const { return m_chosenGrid; }
    DatasetGrid *notChosenGrid() const { return m_notChosenGrid; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

    void add();
    void remove();

private:
    QStringList selectedTexts(DatasetGrid *grid, Dataset *ds) const;
    void requeryNotChosen();

    Dataset *m_chosen;
    Dataset *m_notChosen;
    QString m_column;
    DatasetGrid *m_chosenGrid;
    DatasetGrid *m_notChosenGrid;
    QPushButton *m_add;
    QPushButton *m_remove;
};
