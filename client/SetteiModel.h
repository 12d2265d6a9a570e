#pragma once
// The record client's options, free of widgets: every value the settings
// window TFormSettei shows, with its value in Common.ini (section "Setting",
// check boxes stored as 1 or 0) and its default, the window's position, and
// the process-wide state two of them set the moment they change: the text
// record database's file order and the display-order text.
#include <string>

namespace reg { class TRegIniFile; }

class TSetteiModel {
public:
    bool CheckAuto = true;     // "fmClient.CkAuto": connect (or list) at start-up
    bool CheckZokusei = true;  // "fmClient.CkZokusei": the system's attribute checks
    bool CkZenken = true;      // "fmClient.CkZenken"
    bool CkAfterDel = true;    // "fmClient.CkAfterDel"
    bool CkWakusen = true;     // "fmClient.CkWakusen": frame lines of the input screen
    bool CkStretch = true;     // "fmClient.CkStretch"
    std::string EditNotEmpty = "*";  // "fmClient.EdNotEmpty"
    std::string EditEmpty = "#";     // "fmClient.EdEmpty"
    bool CkMuseigen = true;    // "fmClient.CkMuseigen": no page size
    int SpKen = 30;            // "fmAPClient.SpKen": records per page
    bool CkFileOrder = true;   // "fmClient.CkFileOrder": data file kept descending
    bool CkDispOrder = true;   // "fmClient.CkDispOrder": list shown descending
    int Left = -1, Top = -1;   // "Window" "fmGeneral.Left/Top" (-1: the window's own)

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
