// The data manager's files beside its layouts, read by the database page's
// model as the window reads them: a table's field-definition file (then the
// table statement made from its rows and the field display), a conditions
// file, a headings file, and the import page's target list.
// Parts: 0 the field definitions "DB/T.mst", 1 the conditions "DB/cond.mst",
// 2 the headings "Data/d.mds", 3 the target list "Data/d.mst".
//
// The conditions file names a database and reading it connects there; the
// harness's server is a closed port on loopback, so whatever the file names
// the connection fails at once and nothing leaves the machine.
#include <string>
#include <vector>

#include "datamanager/Bunseki.h"
#include "datamanager/DbTable.h"
#include "datamanager/DmLog.h"
#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "shared/db/DM.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 4);
    static unsigned seen = 0;
    static const bool once = [] {
        SetDmLogSink([](const std::string& line) { seen += static_cast<unsigned>(line.size()); });
        return true;
    }();
    (void)once;
    kfuzz::Put(kfuzz::DbDir() + "/T.mst", parts[0]);
    kfuzz::Put(kfuzz::DbDir() + "/cond.mst", parts[1]);
    kfuzz::Put(kfuzz::DataDir() + "/d.mds", parts[2]);
    kfuzz::Put(kfuzz::DataDir() + "/d.mst", parts[3]);

    TDM dm;
    tolvane::TDbModel model(dm);
    model.status = [](int panel, const std::string& text) { seen += static_cast<unsigned>(panel + text.size()); };
    model.switchUser = [](const std::string& user) { return pfs::IsBareName(user); };
    model.db = {"127.0.0.1/1", "t.gdb", "SYSDBA", ""};
    model.user = "taro";
    model.dbDir = kfuzz::DbDir();
    model.dataDir = kfuzz::DataDir();
    model.sqlOnly = true;
    model.SetTable("T");
    std::string message;
    if (model.LoadFieldDef(message)) {
        model.CreateTBLBySQL(message);
        model.HyoujiField(message);
        seen += static_cast<unsigned>(model.fields.size() + model.memo.size());
    }
    model.jouken = "cond";
    model.LoadJouken(message);
    std::vector<std::string> headings;
    model.LoadMidashi("d", headings, message);
    seen += static_cast<unsigned>(headings.size());

    tolvane::TImportModel import;
    if (import.LoadList(kfuzz::DataDir(), "d", message)) seen += static_cast<unsigned>(import.ListGenerate.size());
    return 0;
}
