/*
 * Builds the report definitions the editors print themselves: the single-record action report and
 * a few simple lists that are looked up by report name. The action report reads one row of its
 * pipeline. It lays that row out as a ReportFrame record header, three detail blocks and a
 * ReportFrame footer. Its associated-record line is computed from the row by associatedRecordLine.
 * The list reports come from one static table: lookupListReports gives their names, and
 * lookupListReport turns the entry with a matching name into a ReportDef.
 */
#include "reports/EditorReports.h"

#include "data/RecordRules.h"
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"
#include "reports/TRMod.h"

using namespace reports;

namespace EditorReports {

QString associatedRecordLine(const ReportValues &action)
{
    const QString type = action.value(QStringLiteral("ASSOCIATED_RECORD_TYPE")).toString();
    // The callback supplies each field RecordRules asks for. A double such as 1234.0 is cut to its
    // integer part and shown as "1234"; any other value passes through unchanged.
    const auto text = RecordRules::associatedRecordText(type, [&](const QString &f) {
        const QVariant v = action.value(f);
        // Numbers print in decimal without separators.
        return v.typeId() == QMetaType::Double ? QVariant(QString::number(v.toLongLong())) : v;
    });
    // With no text for this type (an empty optional), the line is the type code alone.
    if (!text)
        return type;
    return type + QLatin1Char(' ') + *text;
}

ReportDef ppReportAct()
{
    ReportDef def;
    def.name = rpt::Act;
    def.title = QStringLiteral("Action");
    def.mainPipeline = kActionPipeline;
    // CurrentRow limits the report to the pipeline's current row, so it prints one action rather
    // than the whole pipeline.
    def.mainRange = ReportPipeline::Range::CurrentRow;
    def.page.orientation = QPageLayout::Portrait;
    def.pageHeader = ReportFrame::recordHeader(19);
    def.pageHeader.add(label(QStringLiteral("Action:")).at(0, 9, 20, 6).withFont(FontSpec::title(12)));
    def.pageHeader.add(field(QStringLiteral("ACTION_DESCRIPTION")).at(20, 9, 0, 6).withFont(FontSpec::title(12)));
    def.pageHeader.add(line(0, 16, 0, 0.3));
    def.pageFooter = ReportFrame::footer(def.page);

    const double cw = 40;
    Band top(0);
    top.add(field(QStringLiteral("ACTION_NBR")).withCaption(QStringLiteral("Action No."), cw).at(0, 2, 60));
    top.add(field(QStringLiteral("ACTION_CATEGORY")).withCaption(QStringLiteral("Category:"), 20).at(62, 2, 75));
    top.add(field(QStringLiteral("PRIORITY")).withCaption(QStringLiteral("Priority:"), 18).at(140, 2, 0));
    top.add(field(QStringLiteral("ACTION_DESCRIPTION")).withCaption(QStringLiteral("Description:"), cw).at(0, 9, 0).growing());
    top.add(label(QStringLiteral("Action to be Taken:")).at(0, 16, cw - 1.5).right().withFont(FontSpec::caption()));
    top.add(field(QStringLiteral("ACTION_TO_BE_TAKEN")).at(cw, 16, 0).growing());
    top.height = 22;

    Band block(0);
    double y = 2;
    // Each call places one captioned field at y and moves y down 6. The four rows therefore sit at
    // 2, 8, 14 and 20, the associated-record line at 26, and the block height ends at 32.
    auto row = [&](const QString &caption, const QString &name, const QString &format = {}) {
        block.add(field(name, format).withCaption(caption, cw).at(0, y, 0));
        y += 6;
    };
    row(QStringLiteral("To be completed by:"), QStringLiteral("COMPLETE_BY_DATE"), QStringLiteral("dd mmm yyyy"));
    row(QStringLiteral("Owner:"), QStringLiteral("OWNER_NAME"));
    row(QStringLiteral("Status:"), QStringLiteral("STATUS"));
    row(QStringLiteral("Status Date:"), QStringLiteral("STATUS_DATE"), QStringLiteral("dd mmm yyyy"));
    // The caption is right-aligned in a width of cw - 1.5, so it ends 1.5 short of the value
    // placed at cw.
    block.add(label(QStringLiteral("Action is associated to:")).at(0, y, cw - 1.5).right().withFont(FontSpec::caption()));
    block.add(computed(&associatedRecordLine).at(cw, y, 0));
    y += 6;
    block.height = y;

    Band notes(0);
    notes.add(label(QStringLiteral("Notes:")).at(0, 2, cw - 1.5).right().withFont(FontSpec::caption()));
    notes.add(field(QStringLiteral("NOTES")).at(cw, 2, 0).growing());
    notes.height = 8;

    def.detail.push_back(Block::of(top));
    def.detail.push_back(Block::of(block).keptTogether());
    def.detail.push_back(Block::of(notes));
    return def;
}

namespace {
struct ListReport
{
    ReportId name;
    QString title;
    PipelineId pipeline;
    std::vector<ReportFrame::Column> columns;
    QStringList fields;
};

const std::vector<ListReport> &lists()
{
    // The table is built once, on the first call. Its order is the order lookupListReports
    // returns.
    static const std::vector<ListReport> l{
        {.name = rpt::HazardList,
         .title = "Hazards",
         .pipeline = pipes::Haz,
         .columns = {{"Hazard", {}, 0, 180}},
         .fields = {"HAZARD_DESCRIPTION"}},
        {.name = rpt::EquipmentDescriptionList,
         .title = "Equipment List",
         .pipeline = pipes::EqptList,
         .columns = {{"Equipment Description", {}, 0, 180}},
         .fields = {"EQUIPMENT_DESCRIPTION"}},
        {.name = rpt::DSEQuestionList,
         .title = "DSE Questions",
         .pipeline = pipes::DSEQuestions,
         .columns = {{"Reference", {}, 0, 22}, {"Question", {}, 24, 100}, {"Comments", {}, 126, 0}},
         .fields = {"REF_ID", "QUESTION", "COMMENTS"}},
    };
    return l;
}
} // namespace

QStringList lookupListReports()
{
    QStringList out;
    for (const ListReport &l : lists())
        out << l.name;
    return out;
}

ReportDef lookupListReport(const QString &name)
{
    ReportDef def;
    // Looks for the entry with this name. An unknown name leaves def default-constructed, with an
    // empty name and no detail.
    for (const ListReport &l : lists()) {
        if (l.name != name)
            continue;
        def.name = l.name;
        def.title = l.title;
        def.mainPipeline = l.pipeline;
        ReportFrame::applyList(def, l.columns);
        // fields is parallel to columns: field i is placed at column i's left and width, 0.5 down
        // a row 6 high.
        Band row(6);
        for (size_t i = 0; i < l.columns.size(); ++i)
            row.add(field(l.fields.at(int(i))).at(l.columns[i].left, 0.5, l.columns[i].width).growing());
        def.detail.push_back(Block::of(row));
    }
    return def;
}

} // namespace EditorReports
