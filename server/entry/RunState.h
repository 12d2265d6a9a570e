#pragma once
// The run state of one form-entry server run: every value the stages of a
// run share, from the command line to the written fragment. One object lives
// for one run; the stages take it as their first argument. It is also what
// the variable routines (shared/core/Hensuu) read of the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/entry/CalcState.h"
#include "server/entry/ListState.h"
#include "server/entry/WbState.h"
#include "shared/core/DateTime.h"
#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"
#include "shared/core/TDParm.h"

namespace quillet {

// The number of positional arguments of the command line.
constexpr int kArgCount = 17;
// Keywords of the record filter.
constexpr int kMaxKeywords = 8;
// Page-table numbers run from 1 to this.
constexpr int kMaxTables = 15;
// The most table cells an entry has (cells 0 to 299).
constexpr int kMaxTDNumber = 300;

struct TRunState : public THensuuLookup {
    // ---- What the process gives the run ----
    // Arguments as the process received them (argument 1 first), Shift_JIS.
    std::vector<std::string> argv;
    // The folder that holds "Setup.dat" (the current folder of the process).
    std::string settingsDir = ".";
    // Environment reader: the value of a variable, empty when it is not set.
    std::function<std::string(const std::string&)> getEnv;
    // Where faults go that no log or output file can take (standard error).
    std::function<void(const std::string&)> reportFault;
    // The clock of the run; empty: the clock already set (DateTime.h).
    std::function<TDateTime()> clock;

    // ---- Server settings ("Setup.dat") ----
    std::string ROOT, USERDIR, PGMENTRY, HOST, CGIPATH, NAMAZU;
    std::string SMTP_HOST, SMTP_USER, SMTP_KANRI, SMTP_DATA;

    // ---- Command line ----
    std::string cgiPath;       // argument 1
    std::string user;          // argument 2
    std::string dirArg;        // argument 3
    std::string entry;         // argument 4, before ";" or "@"
    std::string glRecord;      // record to expand, "SYSSUB" or empty
    std::string outFileArg;    // argument 5 as given
    std::string outFile;       // the output file's full path
    // The output file while it is written: a temporary file beside it that
    // replaces it when committed.
    std::shared_ptr<pfs::AtomicWriter> outWriter;
    std::string dataFileArg;   // argument 6 as given
    std::string dataFile;      // the data file's full path
    std::string linkEntry;     // argument 7
    std::string nextPageName;  // argument 8
    std::string fileNo;        // argument 9
    std::string sys_key;       // argument 10, the resume key
    int curFileNo = 1;
    int sortField1 = 0;        // argument 11
    int sortField2 = 0;        // argument 12
    std::string recOrder;      // argument 13: "880" or "881"
    std::string keywordArg;    // argument 14 ("-0" made empty)
    std::vector<std::string> keywords = std::vector<std::string>(kMaxKeywords);
    int keywordCount = -1;     // index of the last keyword; -1 no filter
    std::string recordFileArg; // argument 15
    std::string arg16, arg17;

    // ---- Program ----
    std::string programName = "Quillet.com";
    int pageSize = kDefaultPageSize;
    bool tableLayout = true;
    std::string entryDir, dataDir;
    std::string entryTextFile;  // the link entry's ".ext"

    // ---- Entry definition ----
    TArForm arForm;
    int glCount = 0;
    std::vector<TTDParm> arTDParm = std::vector<TTDParm>(kMaxTDNumber);
    int curTDNumber = 0;
    int tblRowMax[kMaxTables + 1] = {};  // index = table number
    int glRetsu[kMaxTables + 1] = {};    // column maxima
    int KsTBLNumber = 1;
    bool TBL_ALL_VALID = false;
    std::string glTgOption;
    bool expanded = false;
    int kinshiLevel = 4;
    // The entry has an authentication group: its values are the owner's and
    // the log shows only their lengths (LogSafeValue).
    bool logHidesValues = false;

    // ---- Record table (argument 15) ----
    std::vector<int> recFirst;
    std::vector<int> recSecond;
    std::vector<std::string> recValue;

    // ---- Entry variables ----
    std::vector<std::string> arValue;  // "%name"
    std::vector<std::string> arData;   // current values
    std::vector<int> arIndex;          // line of the entry text file
    std::vector<int> GyakuRec;         // line -> item index
    int etKeyNumber = 0;
    std::string masterFile, entryFile;
    // The title value ($TITLE).
    std::string titleValue;

    // ---- Record list ----
    TListState list;

    // ---- Choice, label and calendar writers ----
    TWbState wb;

    // ---- Calculations, sums and record expansion ----
    TCalcState calc;

    // The value of an environment variable through getEnv.
    std::string Env(const std::string& name) const override {
        return getEnv ? getEnv(name) : std::string();
    }

    // ---- The run as the variable routines see it (RunState.cpp) ----
    std::string User() const override;           // user
    std::string LinkEntry() const override;      // linkEntry
    std::string ProgramEntry() const override;   // PGMENTRY
    bool ServesProgramEntry() const override { return programName == PGMENTRY; }
    std::string Title() const override;          // titleValue
    std::string RecordKey() const override;      // sys_key
    int ItemCount() const override;              // glCount, within arForm
    std::string ItemField(int item, int column) const override;
    std::string ItemValue(int item) const override;  // DisplayValue
    int VariableCount() const override;          // arValue
    std::string VariableName(int k) const override;
    std::string VariableValue(int k) const override;  // arData
};

// Column 0 when not empty, else column 4; filtered at the run's tag level
// (column 0 holds working values from requests and records, so it goes
// through the strict filter); blanks trimmed. Empty for a row outside the
// table.
std::string DisplayValue(const TRunState& rs, int item);

}  // namespace quillet
