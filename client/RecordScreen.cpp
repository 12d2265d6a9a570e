/*
 * Checks values from the input panel: SousaCheck compares the typed password, and ZokuseiCheck
 * passes an item's attribute code and value to CheckText. While checking, CheckText can ask for
 * other items by number or field name, or have variables in a text replaced; an adapter over the
 * definition and the screen answers by reading the controls at that moment.
 */
#include "client/RecordScreen.h"

#include "client/ClientModel.h"
#include "shared/core/FmCheck.h"
#include "shared/core/Hensuu.h"

namespace {

// The screen's items as the value checks see them.
class TScreenCheckItems : public TFmCheckItems {
public:
    TScreenCheckItems(const TCltDef& def, TRecordScreen& screen) : def_(def), screen_(screen) {}
    std::string ItemValue(int item) const override {
        std::string v;
        // Expansion is off, so an empty input is checked as empty and not as its "$" initial
        // value.
        screen_.GetDispItem(kDispText, item, std::string(), v, false);
        return v;
    }
    bool FindRelation(const std::string& name, int& item, std::string& value) const override {
        // Items count from 1 and the first match wins; an empty name finds nothing, even where an
        // item's field is empty too.
        for (int n = 1; n <= def_.ItemMax(); ++n) {
            if (def_.items[static_cast<std::size_t>(n)].field != name || name.empty()) continue;
            item = n;
            value = ItemValue(n);
            return true;
        }
        return false;
    }
    std::string ReplaceAllVariable(const std::string& text) const override {
        TClientVars vars(def_, [this](int n) { return ItemValue(n); });
        return ::ReplaceAllVariable(vars, text);
    }

private:
    const TCltDef& def_;
    TRecordScreen& screen_;
};

}  // namespace

bool SousaCheck(const TRecordScreen& screen, const std::string& option, const std::string& value) {
    if (!screen.PasswordShown() || option != kPasswordOption) return true;
    return screen.Password() == value;
}

bool ZokuseiCheck(const TCltDef& def, TRecordScreen& screen, int item, std::string& value,
                  std::string& message) {
    // Item 0 and numbers past the end of the table count as code 0, so their value is accepted
    // unchanged.
    const unsigned code =
        item > 0 && item < static_cast<int>(def.zokusei.size()) ? def.zokusei[static_cast<std::size_t>(item)] : 0;
    if (code == 0) return true;
    TScreenCheckItems items(def, screen);
    TCheckOptions options;
    options.form = TCheckForm::Desktop;
    options.secret = def.items[static_cast<std::size_t>(item)].option == kPasswordOption;
    std::string output;
    if (!CheckText(items, std::to_string(code), message, output, std::string(), std::string(), value,
                   options)) {
        screen.Log("★ERROR :" + message);
        return false;
    }
    if (!output.empty()) value = output;
    message.clear();
    return true;
}
