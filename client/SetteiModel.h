#pragma once
// The record client's options, free of widgets: every value the settings
// window TFormSettei shows, the window's position, and the process-wide state
// two of them set the moment they change: the text record database's file
// order and the display-order text. Each stored value is one row of
// OptionRows or PositionRows (Common.ini: key, default, check boxes stored as
// 1 or 0); the constructor puts the defaults in.
#include <string>
#include <vector>

#include "shared/core/SettingRows.h"

namespace reg { class TRegIniFile; }

class TSetteiModel {
public:
    TSetteiModel();

    bool CheckAuto;     // connect (or list) at start-up
    bool CheckZokusei;  // the system's attribute checks
    bool CkZenken;
    bool CkAfterDel;
    bool CkWakusen;     // frame lines of the input screen
    bool CkStretch;
    std::string EditNotEmpty;
    std::string EditEmpty;
    bool CkMuseigen;    // no page size
    int SpKen;          // records per page
    bool CkFileOrder;   // data file kept descending
    bool CkDispOrder;   // list shown descending
    int Left, Top;      // the window's position (-1: the window's own)

    // The options the save button writes ("Setting"), in their stored order.
    static const std::vector<TSettingRow<TSetteiModel>>& OptionRows();
    // The window's position ("Window"), written when the window closes.
    static const std::vector<TSettingRow<TSetteiModel>>& PositionRows();

    // Reads every option and the position; the live state follows the
    // stored orders (SetFileOrder, SetDispOrder).
    void Read(reg::TRegIniFile& r);
    // Writes every option (the save button).
    void Write(reg::TRegIniFile& r) const;
    // Writes the position (closing the window).
    void WritePosition(reg::TRegIniFile& r) const;

    // The click handlers' state: the file order of the text record database
    // (1 descending, 0 ascending) and the display-order text ("on" or empty)
    // the record client passes to GetNextKeyTextDB.
    void SetFileOrder(bool descending);
    void SetDispOrder(bool descending);
    const std::string& DispOrderText() const { return dispOrder_; }

private:
    std::string dispOrder_ = "on";
};

// The key byte of an older client definition's scrambled password: the
// setting "XorKey" (section "Setting", Common.ini), kDefaultXorKey when it is
// missing or not from 1 to 255.
unsigned char ReadXorKey();
