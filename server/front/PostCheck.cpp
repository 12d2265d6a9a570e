#include "server/front/PostCheck.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/FmCheck.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"

namespace front {

namespace {

// The posted row as the shared checks see the program's items.
class TPostedItems : public TFmCheckItems {
public:
    TPostedItems(const TEntryInfo& info, const std::vector<TField>& fields, bool keyed, const std::string& key)
        : info_(info), fields_(fields), keyed_(keyed), key_(key) {}

    std::string ItemValue(int item) const override {
        std::string value;
        PostedValue(fields_, item, keyed_, key_, value);
        return JTrim(value);
    }
    bool FindRelation(const std::string& name, int& item, std::string& value) const override {
        for (std::size_t n = 1; n < info_.lines.size(); ++n) {
            if (info_.lines[n].Col(FM_KANREN) != "%" + name) continue;
            item = static_cast<int>(n);
            value = ItemValue(item);
            return true;
        }
        return false;
    }
    // The designer's variables are not the visitor's business: a posted
    // value is checked as it came.
    std::string ReplaceAllVariable(const std::string& text) const override { return text; }

private:
    const TEntryInfo& info_;
    const std::vector<TField>& fields_;
    bool keyed_;
    const std::string& key_;
};

// What the messages call an item: its variable name ("%qty" -> "qty"), else
// its line number.
std::string ItemLabel(const TEntryLine& line, int n) {
    const std::string rel = line.Col(FM_KANREN);
    if (rel.size() > 1 && rel[0] == '%') return rel.substr(1);
    const std::string value = line.Col(FM_VALUE);
    if (value.size() > 1 && value[0] == '%') return value.substr(1);
    return "項目 " + std::to_string(n);
}

// The choices of a select or radio group; false when they are not known here.
bool Choices(const TEntryInfo& info, int n, std::vector<std::string>& choices) {
    const TEntryLine& item = info.lines[static_cast<std::size_t>(n)];
    const std::string attr = item.Col(FM_ZOKUSEI);
    std::string file;
    int field = 1;
    if (attr == "256") {
        file = item.Col(FM_CONT);
        field = StrToIntDef(file, 1);
    } else if (attr == "450") {
        file = item.Col(FM_VALUE);
        field = item.Col(FM_CONT) == "#AUTO" ? 2 : StrToIntDef(item.Col(FM_CONT), 1);
    } else if (attr == "340" || attr == "452" || attr == "903" || attr == "453") {
        return false;
    }
    if (!file.empty()) {
        std::string data;
        if (!pfs::IsBareName(file) || !pfs::ReadFile(pfs::Join(info.dataDir, file + ".dat"), data)) return false;
        for (const std::string& line : SplitLines(data)) {
            const std::vector<std::string> f = SplitTabs(line);
            if (field >= 1 && field <= static_cast<int>(f.size())) choices.push_back(f[static_cast<std::size_t>(field) - 1]);
        }
        return true;
    }
    const std::string member = item.kind == "Select" ? "Option" : "Radio";
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < info.lines.size() && info.lines[i].kind == member; ++i) {
        if (info.lines[i].Col(FM_HIDE) == "on") continue;
        choices.push_back(info.lines[i].Col(FM_VALUE));
        if (!info.lines[i].Col(FM_KANREN).empty()) choices.push_back(info.lines[i].Col(FM_KANREN));
    }
    return !choices.empty();
}

}  // namespace

bool PostedValue(const std::vector<TField>& fields, int line, bool keyed, const std::string& key,
                 std::string& value) {
    for (const TField& f : fields) {
        const std::size_t colon = f.name.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const std::string kind = f.name.substr(0, colon), rest = f.name.substr(colon + 1);
        if (kind == "Submit") continue;
        const std::size_t dash = rest.find('-');
        const std::string num = dash == std::string::npos ? rest : rest.substr(0, dash);
        if (num != std::to_string(line)) continue;
        if (keyed ? (kind != "REC" || dash == std::string::npos || rest.substr(dash + 1) != key)
                  : (kind == "REC" || dash != std::string::npos))
            continue;
        value = f.value;
        return true;
    }
    return false;
}

bool CheckPostedRow(const TEntryInfo& info, const std::vector<TField>& fields, bool keyed,
                    const std::string& key, std::vector<std::string>& messages) {
    const std::size_t before = messages.size();
    const TPostedItems items(info, fields, keyed, key);
    for (std::size_t i = 1; i < info.lines.size(); ++i) {
        const TEntryLine& item = info.lines[i];
        const int n = static_cast<int>(i);
        if (!item.shown) continue;
        const bool text = item.kind == "Text";
        const bool choice = item.kind == "Select" || item.kind == "RdGrp";
        if (!text && !choice && item.kind != "Memo" && item.kind != "Password") continue;
        std::string posted;
        if (!PostedValue(fields, n, keyed, key, posted) && !text) continue;
        const std::string data = JTrim(posted);
        const std::string label = ItemLabel(item, n);
        const std::string attr = item.Col(FM_ZOKUSEI);
        const bool required = item.Col(12) == "on";
        if (data.empty()) {
            if (required) messages.push_back(label + " 入力必須");
            continue;
        }
        if (choice) {
            std::vector<std::string> list;
            if (Choices(info, n, list) && std::find(list.begin(), list.end(), posted) == list.end())
                messages.push_back(label + " 選択肢にない値です : " + posted);
            continue;
        }
        if (!text) continue;
        int size = 0;
        if (TryStrToInt(item.Col(FM_CONT), size) && size > 0 && JLength(posted) > size) {
            messages.push_back(label + " " + std::to_string(size) + " 文字までです (" +
                               std::to_string(JLength(posted)) + " 文字)");
            continue;
        }
        const std::string relation = item.Col(FM_KANREN);
        int related = 0;
        std::string relatedValue;
        if (TryStrToInt(relation, related) && related >= 1 && related < static_cast<int>(info.lines.size()))
            relatedValue = items.ItemValue(related);
        std::string message, output;
        if (!CheckText(items, attr, message, output, relation, relatedValue, data)) messages.push_back(label + " " + message);
    }
    return messages.size() == before;
}

}  // namespace front
