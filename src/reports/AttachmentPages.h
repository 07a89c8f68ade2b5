#pragma once

#include "crv_reports_core_export.h"

#include "reports/MemoryPipeline.h"
#include "reports/ReportDef.h"

#include <QVector>

#include <memory>

struct AttachmentInfo;
namespace fb {
class Attachment;
}

// The pages that end the report of a record that keeps files: its pictures, two to a page, each
// with its name and note, then a list of its other files. The list is read when the report is
// bound; a picture's content only when its page is painted, one at a time, so a record with
// hundreds of photos prints in the memory of one.
namespace AttachmentPages {

// The named pipelines the pages read. A run without the pictures pipeline leaves the pictures out.
CRV_REPORTS_CORE_EXPORT const QString &picturesPipeline();
CRV_REPORTS_CORE_EXPORT const QString &filesPipeline();

// Adds the pages after the report's own body.
CRV_REPORTS_CORE_EXPORT void appendTo(reports::ReportDef &def);
CRV_REPORTS_CORE_EXPORT bool appended(const reports::ReportDef &def);

// The rows of the two pipelines, from the record's files as listed (without contents).
CRV_REPORTS_CORE_EXPORT std::unique_ptr<reports::MemoryPipeline> pictures(fb::Attachment &db,
                                                                          const QVector<AttachmentInfo> &files);
CRV_REPORTS_CORE_EXPORT std::unique_ptr<reports::MemoryPipeline> otherFiles(const QVector<AttachmentInfo> &files);

// Reads the stored picture when painted and draws it upright, fitted and centred at the top of
// the rectangle; says so in its place when it cannot be read (removed meanwhile, damaged).
CRV_REPORTS_CORE_EXPORT reports::Painting painting(fb::Attachment &db, qint64 id);

} // namespace AttachmentPages
