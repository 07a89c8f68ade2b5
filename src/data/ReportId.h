/*
 * Defines one typed report id per name in the CRV_REPORTS list, so the list of reports is written
 * once and each entry becomes a constant in namespace rpt.
 */
#pragma once

#include "data/NameId.h"

// The reports of the report module, by the name after "ppReport".
#define CRV_REPORTS(X)                                                                                                 \
    X(Org) X(Dep) X(DepList) X(Loc) X(LocList) X(Per) X(PerList) X(Eqpt) X(EqptList) X(ET) X(ETList) X(RA) X(RAList)    \
    X(DSEAss) X(DSEAssList) X(Acc) X(AccList) X(F2508) X(FA) X(FAList) X(COD) X(CODList) X(Act) X(ActList)             \
    X(OutActions) X(OutRA) X(OutDSE) X(OutEqpt) X(OutSkill) X(OutRIDDOR) X(Overview) X(Competence)                     \
    X(AccSafetyReps) X(AuditLog) X(HazardList) X(EquipmentDescriptionList) X(DSEQuestionList)

struct ReportFamily;
using ReportId = NameId<ReportFamily>;

namespace rpt {
// Each entry, for example X(Per), becomes rpt::Per holding "ppReportPer": the # turns the argument
// into a literal that joins the prefix.
#define CRV_REPORT_ID(n) inline constexpr ReportId n{"ppReport" #n};
CRV_REPORTS(CRV_REPORT_ID)
#undef CRV_REPORT_ID
} // namespace rpt
