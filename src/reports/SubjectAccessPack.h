#pragma once

#include "crv_reports_core_export.h"

#include "data/Result.h"
#include "data/SubjectAccess.h"
#include "reports/ReportDef.h"

#include <QStringList>

#include <functional>
#include <memory>

class TDMod;
class TRMod;

// The answer to a subject access request, written to a folder: one PDF (a cover listing every
// record that names the person, grouped by kind, and apart the mentions to be reviewed before
// sending; then each record's own report), one CSV per kind, and the records' attachments.
namespace reports::SubjectAccessPack {

inline const QString kPdfName = QStringLiteral("subject-access.pdf");
inline const QString kMentionsName = QStringLiteral("mentions-to-review.csv");
inline const QString kAttachmentsFolder = QStringLiteral("attachments");

struct Written
{
    QString folder;
    QStringList files; // relative to the folder, in the order written
    int records = 0;
    int mentions = 0;
    int attachments = 0;
    int pages = 0;
};

// Told the steps done and the steps in all; returning false cancels.
using Progress = std::function<bool(int done, int total)>;

// An empty error text is a cancel or a database error already reported.
inline bool cancelled(const Result<Written> &r)
{
    return !r && r.error().isEmpty();
}

// Writes the pack for what find() found into folder, which must be missing or empty. Every file
// goes through the output-file writer; on an error or a cancel the files already written are
// removed again, and the folder with them when it was made here. The data module's datasets
// are moved to each record for its report and put back on their rows afterwards; a dataset
// being edited is refused, not posted.
CRV_REPORTS_CORE_EXPORT Result<Written> write(TRMod &rm, TDMod &dm, const SubjectAccess::Found &found,
                                              const QString &folder, const Progress &progress = {});

// The cover page on its own, over rows made from what was found.
CRV_REPORTS_CORE_EXPORT ReportDef cover(const QString &person);
CRV_REPORTS_CORE_EXPORT std::unique_ptr<ReportPipeline> coverPipeline(const SubjectAccess::Found &found);

// A name that every file system takes: letters, digits, blanks and ". _ - ( )" kept, anything
// else '_', no leading dot, at most 100 characters.
CRV_REPORTS_CORE_EXPORT QString safeFileName(const QString &name);

} // namespace reports::SubjectAccessPack
