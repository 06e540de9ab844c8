#include "services/scope_seam.h"

constexpr ScopeSeamRecord NoTelescope{
    .ScopeGoto = [](double, double, int) {},
    .ScopeConnect = [] { return 0; },
    .ScopeDisconnect = [] { return 0; },
    .ScopeGetPosition = [](double*, double*) { return 0; },
    .ScopeGetRaDec = [](double*, double*) { return 0; },
    .ScopeSync = [](double, double, int) { return 0; },
    .ScopeSetSlewRate = [](int) {},
    .SetScopeMoveByKey = [] {},
    .ScopeMoveNorthWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveSouthWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveEastWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveWestWhileHeld = [](ScopeMoveView) {},
    .SetScopeTarget = [](double, double) {},
    .IsEncoderDrive = [] { return 0; },
    .IsAlignDone = [] { return 0; },
    .EquatorialToTelescope = [](AlignStarRecord*) { return 0; },
    .NStarAddChosenStar = [](AlignStarRecord*, double, double) { return 0; },
    .ComputeNStarCorrection = [](int) { return 0; },
    .ResetSerialState = [] {},
    .ScopeDriveId = [] { return 0; },
    .OpenScopeControl = [](int) { return 0; },
    .ReportScopePollFailure = [] {},
};

ScopeSeamRecord ScopeSeam = NoTelescope;
