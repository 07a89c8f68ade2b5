/*
 * Presents a CompetenceMatrix as a flat table with one row per person and one column per skill.
 * Each cell is read through the matrix's cell accessor and styled by CompetenceLook. setMatrix
 * replaces the whole matrix inside a model reset, so views drop their indexes and read the counts,
 * headers and cells again.
 */
#include "reports/competence/CompetenceModel.h"

#include "reports/CompetenceLook.h"

#include <QFont>

using namespace reports;

void CompetenceModel::setMatrix(CompetenceMatrix m)
{
    beginResetModel();
    m_matrix = std::move(m);
    endResetModel();
}

int CompetenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matrix.people.size());
}

int CompetenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matrix.skills.size());
}

QVariant CompetenceModel::data(const QModelIndex &index, int role) const
{
    // Also rejects indexes that lie beyond the current matrix, such as ones a view still holds
    // after a smaller matrix replaced a larger one.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const CompetenceMatrix::Cell &c = m_matrix.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return CompetenceLook::text(c, m_matrix.day);
    case Qt::BackgroundRole:
        return CompetenceLook::colour(c.state);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return m_matrix.people.at(index.row()).fullName.simplified() + QStringLiteral(", ") +
               m_matrix.skills.at(index.column()) + QLatin1Char('\n') + CompetenceLook::tip(c);
    case Qt::FontRole:
        // Only required cells get a font; every other cell falls back to the view's own font.
        if (c.required) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant CompetenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) return {};
        const CompetenceMatrix::Person &p = m_matrix.people.at(section);
        if (role == Qt::DisplayRole) return p.fullName.simplified();
        if (role == Qt::ToolTipRole)
            return QStringLiteral("%1\n%2, %3").arg(p.fullName.simplified(), p.appointment, p.department);
        return {};
    }
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return m_matrix.skills.at(section);
    // Required skills fill the first requiredSkills columns. With requiredSkills 3, for example,
    // headers 0 to 2 are bold and header 3 is not.
    if (role == Qt::FontRole && section < m_matrix.requiredSkills) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}
