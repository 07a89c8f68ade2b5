/*
 * Lists every report pipeline once in an X-macro and turns each list entry into a compile-time
 * PipelineId constant in namespace pipes. The constant is named after the list entry, and its name
 * string gets the "ppDBPipeline" prefix, so pipes::Org carries "ppDBPipelineOrg". Adding a
 * pipeline means adding one X(...) entry to the list.
 */
#pragma once

#include "data/NameId.h"

// The report module's pipelines, by the name after "ppDBPipeline".
#define CRV_PIPELINES(X)                                                                                               \
    X(Org)                                                                                                             \
    X(Dep) X(DepLocs) X(Loc) X(LocRA) X(LocActions) X(Per) X(PerSkill) X(PerActions) X(Eqpt) X(EqptList)               \
        X(EqptDSEView) X(EqptTestView) X(EqptActions) X(EqptTest) X(RAList) X(RAHaz) X(RAHazPPE) X(RAHazPAR)           \
            X(RAPermits) X(RAActions) X(Haz) X(DSEAss) X(DSEAssQ) X(DSEQuestions) X(AR) X(AccIPer) X(AccPerFA)         \
                X(ARActions) X(FA) X(FAActions) X(COD) X(CODActions) X(ActList) X(Action) X(OutActions) X(OutRA)       \
                    X(OutDSE) X(OutEqpt) X(OutSkill) X(OutRIDDOR) X(Overview) X(Competence) X(SafetyReps)              \
                        X(SafetyRepsInjured) X(SafetyRepsFA) X(AuditLog)

// Declared only, to serve as the family tag that sets PipelineId apart from other NameId types.
struct PipelineFamily;
using PipelineId = NameId<PipelineFamily>;

namespace pipes {
// #n turns the argument into a string literal that joins the prefix, so X(Loc) yields pipes::Loc
// named "ppDBPipelineLoc".
#define CRV_PIPELINE_ID(n) inline constexpr PipelineId n{"ppDBPipeline" #n};
CRV_PIPELINES(CRV_PIPELINE_ID)
#undef CRV_PIPELINE_ID
} // namespace pipes
