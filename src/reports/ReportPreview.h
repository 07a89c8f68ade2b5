#pragma once

#include "crv_reports_export.h"

#include "reports/ReportRenderer.h"

#include <QDialog>
#include <QPrinter>

class QAction;
class QLabel;
class QListWidget;
class QPrintPreviewWidget;
class QSpinBox;

namespace reports {

// The modal preview: page navigation, zoom, an outline of the pages, printing and saving as
// PDF. Pages are laid out for the preview's own printer each time the view asks for them.
class CRV_REPORTS_EXPORT ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const ReportRenderer &renderer, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return m_pageCount; }
    int currentPage() const;
    void setCurrentPage(int page);
    QListWidget *outline() const { return m_outline; }
    // Checked while the record's pictures are shown; null when the report has none to leave out.
    QAction *picturesAction() const { return m_picturesAction; }
    QPrintPreviewWidget *view() const { return m_view; }

    [[nodiscard]] bool printReport();
    [[nodiscard]] bool savePdf();

protected:
    void done(int result) override;

private:
    void paintPages(QPrinter *printer);
    void syncPage();
    void rebuildOutline();

    const ReportRenderer &m_renderer;
    ReportRenderer m_shown; // as the user chose: with the record's pictures or without
    QPrinter m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QListWidget *m_outline = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageOf = nullptr;
    QAction *m_outlineAction = nullptr;
    QAction *m_picturesAction = nullptr;
    int m_pageCount = 0;
};

} // namespace reports
