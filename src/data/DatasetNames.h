#pragma once

// The 55 datasets of the data module, by the short name after "pFIBDataSet".
#define CRV_DATASETS(X)                                                                                                \
    X(Org) X(Options) X(Department) X(LUDep) X(DepLocView) X(Location) X(LULoc) X(Person) X(LUPer) X(Skill)            \
    X(PersonSkill) X(OutPer) X(SkillReq) X(TaskSkill)                                                                  \
    X(RA) X(LocRAView) X(RAHaz) X(RAPermit) X(NotRAPermit) X(RAHazPPE) X(NotRAHazPPE) X(RAHazPAR) X(NotRAHazPAR)       \
    X(Haz) X(Permit) X(PPE) X(PAR) X(OutRA)                                                                            \
    X(AR) X(AccPer) X(AccPerFA) X(FA) X(COD) X(OutRIDDOR)                                                              \
    X(DSEAss) X(DSEAssQ) X(DSEQuestions) X(Eqpt) X(EqptList) X(EqptTest) X(EqptDSEView) X(EqptTestView) X(OutDSE)      \
    X(OutEqpt)                                                                                                         \
    X(Action) X(ActionCat) X(OutActions) X(RAActions) X(RAHazActions) X(LocActions) X(EqptActions) X(CODActions)       \
    X(FAActions) X(ARActions) X(PerActions)
