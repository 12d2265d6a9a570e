#pragma once
// One request for an entry page, after the method, the posted body and the
// settings have been accepted: the entry read, its login required, the
// pressed button looked at, and then the page served, the next page of the
// record list served, or the record written (a one-time form token, the
// posted values checked, the write journaled with the token marked used)
// and the visitor sent on to the receipt.
#include <string>
#include <vector>

#include "server/front/Auth.h"
#include "server/front/Button.h"
#include "server/front/CgiPage.h"
#include "server/front/EntryInfo.h"
#include "server/front/EntryPage.h"
#include "server/front/FormFields.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/QuilletCall.h"
#include "server/front/ServerSettings.h"

namespace front {

class TEntryRequest {
public:
    // `user` and `entry` are bare names; the references must outlive the object.
    TEntryRequest(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                  const std::string& entry);
    TEntryRequest(const TEntryRequest&) = delete;
    TEntryRequest& operator=(const TEntryRequest&) = delete;

    // Answers with the entry page, a write's redirect to its receipt, or an
    // error page. `query` are the address's fields, `fields` the posted ones.
    void Answer(const std::vector<TField>& query, const std::vector<TField>& fields, TCgiResponse& response);

private:
    // The entry, the visitor's login and Quillet's call; false with the
    // answer made.
    bool Open(TCgiResponse& response);
    // The pressed button and the posted items, each read once; false with
    // a 400 page.
    bool ReadPost(const std::vector<TField>& fields, TCgiResponse& response);
    // The resume key of the next page; false with a 400 page.
    bool TurnPage(TCgiResponse& response);
    // The action code of the pressed button's item; false with a 400 page
    // when the entry has no such button.
    bool PressedAction(std::string& action, TCgiResponse& response);
    // Whether `action` writes the record file: register, or change and
    // delete of a listed record.
    bool Writes(const std::string& action) const;
    // The write of a pressed register, change or delete button.
    void Write(const std::string& action, const std::vector<TField>& fields, const std::string& recordText,
               TCgiResponse& response);
    // Whether the posted values may be written; false with the reasons in
    // the page's notes.
    bool ValuesAccepted(const std::string& action);
    // The record written and the token marked used in one journaled step.
    void WriteJournaled(const std::string& action, const std::string& token, const std::vector<TField>& fields,
                        TCgiResponse& response);
    // The receipt line of a write's "Done" field, when it tells of the data
    // file as it is.
    void ShowReceipt(const std::vector<TField>& query);
    // The entry page with `recordText` handed to Quillet.
    void Serve(const std::string& recordText, TCgiResponse& response);
    // A visitor's form lists no records: its resume key lies past every key.
    std::string FormOnlyKey() const;

    const TServerSettings& settings_;
    const TCgiRequest& request_;
    const std::string& user_;
    const std::string& entry_;
    TEntryInfo info_;
    TAuthGroup group_;
    TTokenScope scope_;
    TQuilletCall call_;
    std::string self_;  // the entry page's own address
    bool visitorForm_ = false;
    TButton button_;
    TPostedItems posted_;
    std::vector<unsigned> unsendable_;  // posted characters without a Shift_JIS form
    TPageNotes notes_;
};

}  // namespace front
