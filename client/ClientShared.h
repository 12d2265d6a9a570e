#pragma once
// What one run of the record client shares process-wide: the export window,
// the settings window and the record database module. StartMerrow
// (client/MerrowStart.h) sets them and EndMerrow clears them.
class TDM;
class TFormOut;
class TFormSettei;
class TSetteiModel;

struct TClientShared {
    TFormOut* out = nullptr;
    TFormSettei* settei = nullptr;
    TDM* dm = nullptr;
};
void SetClientShared(const TClientShared& shared);

// The program's settings window (nullptr before StartMerrow).
TFormSettei* FormSetteiWindow();
// The export window (nullptr before StartMerrow).
TFormOut* FormOutWindow();
// The settings window's options (nullptr before StartMerrow).
const TSetteiModel* ClientSettings();
// The record database module (nullptr before StartMerrow and after EndMerrow).
TDM* ClientDM();
