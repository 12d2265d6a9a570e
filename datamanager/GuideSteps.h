#pragma once
// The data manager's side of the guide, free of widgets: the commands the
// guide sends ("<step>!<parameter>[/BACK]"), the step table that runs them,
// and the hand-over of imported data to the site builder (a node appended
// to the user's site list, then command 11 to the site builder's window or
// the site builder started with the same parameter). Texts are Shift_JIS;
// paths use "/".
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// A command from the guide.
struct TGuideCommand {
    int step = 0;        // the text before the first "!" (0 when not a number)
    std::string param;   // the rest, without "/BACK" and what follows it
    bool back = false;   // "/BACK" was given: the step runs backwards
};
TGuideCommand ParseGuideCommand(const std::string& text);

// What the steps do in the main window. Each returns true when its action
// succeeded; a step reports to the guide only after success.
class TGuideStepActions {
public:
    virtual ~TGuideStepActions() = default;
    virtual void ShowWindow() = 0;
    virtual bool Bunseki() = 0;                       // "分析(&B)"
    virtual void ClearSourceList() = 0;
    virtual bool Zenken(bool firebird) = 0;           // "全件", then the import target
    virtual void HideImport() = 0;                    // import controls hidden, target list cleared
    virtual bool TableLayout() = 0;                   // "テーブルレイアウト作成"
    virtual bool EntryLayout() = 0;                   // "エントリ生成情報作成"
    virtual void ActivateImportPage() = 0;
    virtual bool Connect(bool on) = 0;                // "接続" / "解除"
    virtual bool CreateTable() = 0;                   // "テーブル作成" and the field definitions saved
    virtual bool OpenTable(bool open) = 0;            // "OPEN" on "テーブル指定" / "CLOSE" on "テーブル新規作成"
    virtual bool Import(bool textBase) = 0;           // "取込実行(&J)", or into the table
    virtual bool FieldDisplay(bool forwards) = 0;     // "表示" on "フィールド設定" / back to "テーブル指定"
    virtual bool SaveDisplay() = 0;                   // "設定保存"
    virtual bool HandOver() = 0;                      // "エントリ編集"
    virtual void CloseWindow() = 0;
    virtual bool AddImageField() = 0;
    virtual bool AddPathName() = 0;
};

// Runs the guide's commands one at a time: a command that arrives while a
// step runs (steps let window messages through) is refused and logged.
class TGuideStepRunner {
public:
    TGuideStepRunner(TGuideStepActions& actions, std::function<void(const std::string& event)> report,
                     std::function<void(const std::string&)> log)
        : actions_(actions), report_(std::move(report)), log_(std::move(log)) {}

    // ShireiJikkouGuide: false when the command was refused.
    bool ShireiJikkouGuide(const std::string& text);
    bool Running() const { return running_; }

private:
    void RunStep(const TGuideCommand& c);
    void Report(const char* event) { if (report_) report_(event); }
    void Log(const std::string& s) { if (log_) log_(s); }
    TGuideStepActions& actions_;
    std::function<void(const std::string&)> report_;
    std::function<void(const std::string&)> log_;
    bool running_ = false;
};

// The user's site list: <system root>/User/<user folder>/Site/USER_0.tre.
std::string SiteListFile(const std::string& sysRoot, const std::string& user);

// EntryHenshuu: appends the data name as an entry node to the user's site
// list unless a node of that name is there. User and name must be bare
// names. An empty list first gets the record-0 line of the user site. The
// file is read through WaitOpen and rewritten whole (temporary file and
// rename). n := the new node's index, or the index of the node found.
// False with a message ("Cannot Open :" + path, "Cannot Append :" + path,
// or the name refused); message "追加完了 : " + path after an append.
bool EntryHenshuu(const std::string& sysRoot, const std::string& user, const std::string& name, int& n,
                  std::string& message, const std::function<void(const std::string&)>& log);

// The hand-over parameter "Tolvane/<user>/<name>/ユーザー/<n>".
std::string SiteMasterParameter(const std::string& user, const std::string& name, int n);

// How SiteMasterKidou reaches the site builder.
struct TSiteBuilderPort {
    std::function<bool(const std::string& title)> find;
    std::function<bool(const std::string& title, const std::string& text, std::string& err)> send;
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> exec;
};
// The window commands and the launcher of the system.
TSiteBuilderPort RealSiteBuilderPort();

// SiteMasterKidou: "11!<parameter>" to the window "Kelvodra Marrowby"
// (message "呼出完了"), else Brannock started with the parameter as its one
// argument (message "Exec 失敗 Brannock <parameter>" when it cannot start).
// False, with nothing sent, when user or name is no bare name.
bool SiteMasterKidou(const TSiteBuilderPort& port, const std::string& user, const std::string& name, int n,
                     std::string& message, const std::function<void(const std::string&)>& log);

}  // namespace tolvane
