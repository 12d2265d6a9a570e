#pragma once
// What the pages of the data manager's main window ask of the window: the
// top panel's boxes, the chosen user's folders, the settings, the status
// panels, the page control and the other pages. The pages reach the window
// only through this.
#include <string>
#include <vector>

#include "datamanager/DataModel.h"
#include "datamanager/DbTable.h"

class TDBPage;
class THenkanPage;
class TKensakuPage;

// The import page's target fields as the database page lays a table or an
// entry out from them.
struct TImportTargets {
    std::vector<std::string> fields;
    bool serial = false;  // "先頭に連番を付加する"
    std::string dataName;
};

class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual const std::string& SysRoot() const = 0;
    virtual const std::string& UserRoot() const = 0;
    // The data folder of the user in the user box.
    virtual const std::string& DataDir() const = 0;
    virtual const tolvane::TDataSettings& Settings() const = 0;
    // The top panel: the user box, the entry box and the data name.
    virtual std::string User() const = 0;
    virtual std::string Entry() const = 0;
    virtual std::string DataName() const = 0;
    virtual void SetDataName(const std::string& name) = 0;
    // An entry read: the data-name box emptied; when it was read, its data
    // names in the box, the first one chosen (also for the reorder page),
    // and the kind of its data (0 text, 1 Excel, 2 database).
    virtual void ShowDataNames(bool entryRead, const std::vector<std::string>& names, int kind) = 0;
    // The mode of the mode bar (0 external data, 1 database, 2 text base).
    virtual int Mode() const = 0;
    virtual void ShowPage(int tab) = 0;
    virtual void SetPanel(int i, const std::string& text) = 0;
    // F6 in the file box: the expert controls of every page show or hide.
    virtual void ToggleExpert() = 0;
    virtual tolvane::TDbModel* Db() = 0;
    virtual TImportTargets ImportTargets() const = 0;
    // "データファイル　＝＞　テーブルへ取込": the import page's data into the
    // open table; true when every record went in.
    virtual bool ImportToTable() = 0;
    virtual TDBPage* DbPage() = 0;
    virtual THenkanPage* Henkan() = 0;
    virtual TKensakuPage* Kensaku() = 0;
};
