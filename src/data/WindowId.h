/*
 * Expands the CRV_WINDOWS name list into one constexpr WindowId per window inside namespace win,
 * so adding a name to the list adds its constant.
 */
#pragma once

#include "data/NameId.h"

// The program's windows, by the class name after "TFrm".
#define CRV_WINDOWS(X)                                                                                                 \
    X(Main) X(Splash) X(Login) X(ChangePassword) X(Options) X(ReminderSettings) X(RemindersSent) X(PersonalData)       \
    X(AuditLog) X(Org) X(Dep) X(Loc) X(Per) X(Eqpt) X(EqptTest) X(RA) X(DSEAss) X(AR) X(FA) X(COD) X(Action)           \
    X(Skill) X(SkillReq) X(TaskSkill) X(Hazard) X(Permit) X(PPE) X(PAR) X(EqptList) X(ActCat) X(DSEQuestions)       \
    X(SubjectAccess)

struct WindowFamily;
using WindowId = NameId<WindowFamily>;

namespace win {
// #n turns the argument into a string literal that joins "TFrm", so X(Main) yields win::Main
// holding "TFrmMain".
#define CRV_WINDOW_ID(n) inline constexpr WindowId n{"TFrm" #n};
CRV_WINDOWS(CRV_WINDOW_ID)
#undef CRV_WINDOW_ID
} // namespace win
