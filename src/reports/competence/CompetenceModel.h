#pragma once

#include "data/CompetenceMatrix.h"

#include <QAbstractTableModel>

// The matrix for a table view: people down, skills across, one cell per person and skill.
class CompetenceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CompetenceModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setMatrix(CompetenceMatrix m);
    const CompetenceMatrix &matrix() const { return m_matrix; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CompetenceMatrix m_matrix;
};
