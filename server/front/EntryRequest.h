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
#include "server/front/ButtonActions.h"
#include "server/front/CgiPage.h"
#include "server/front/EntryInfo.h"
#include "server/front/EntryPage.h"
#include "server/front/FormFields.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/QuilletCall.h"
#include "server/front/ServerSettings.h"
#include "server/front/Upload.h"

namespace front {

class TEntryRequest {
public:
    // `user` and `entry` are bare names; the references must outlive the object.
    TEntryRequest(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                  const std::string& entry);
    TEntryRequest(const TEntryRequest&) = delete;
    TEntryRequest& operator=(const TEntryRequest&) = delete;

    // The files of a multipart post, for an upload button.
    void TakeUploads(std::vector<TUpload> files) { uploads_ = std::move(files); }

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
    // Carries out the pressed button's `pressed` action, then the buttons it
    // is linked to (EntryActions.cpp); false when the answer is the entry
    // page again with the posted values.
    bool Act(const std::string& pressed, const std::vector<TField>& fields, const std::string& recordText,
             TCgiResponse& response);
    // Whether the post carries a token for this form; false with the page
    // served again, saying so.
    bool TokenAccepted(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // A change or delete of the record the blank form holds (its key field).
    void WriteCalled(const std::string& action, const std::vector<TField>& fields, const std::string& recordText,
                     TCgiResponse& response);
    // A change or delete of the one record the typed match values find.
    void WriteMatched(const std::string& action, const std::vector<TField>& fields, const std::string& recordText,
                      TCgiResponse& response);
    // A call-up (7, 17 or 27): the record shown in the blank form.
    void CallUp(int code, const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // A search (11) or sorted list (21): the list Quillet writes for it.
    void ShowList(int code, const std::vector<TField>& fields, const std::string& recordText,
                  TCgiResponse& response);
    // The value checks alone (3), or the confirmation page (4).
    void CheckOnly(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    void Confirm(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // A jump to an entry (13, 22, 24) or an address (9): 303 to an entry or
    // a path of this site, a page with the link to another site.
    void Jump(int code, const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // Where jump button `button` (action `code`) goes; false with a message
    // for a target that is not allowed or an entry that does not exist.
    bool JumpLocation(const TEntryLine& button, int code, std::string& location, std::string& message) const;
    // 303 to a path of this site; another site's address as a page with the
    // link (the page's form may only post to this site).
    void GoTo(const std::string& location, TCgiResponse& response);
    // After write `action` of record `key`: the buttons the pressed one is
    // linked to, in order (a mail button mails the record, a jump goes where
    // it names, an erase leaves the receipt's blank form); then the receipt,
    // or the jump. The first that cannot run stops the rest, its message on
    // the receipt's page.
    void AfterWrite(const std::string& action, const std::string& key, TCgiResponse& response);
    // The receipt's mail note of write `done` ("<code>-<key>"): "&Mail=" and
    // "1" (sent) or "0", a dot and the server key's MAC over the entry, the
    // write and the bit, so no link can claim a mail that was not sent.
    std::string MailNote(const std::string& done, bool sent) const;
    // The receipt's words for a mail sent or not.
    static std::string MailLine(bool sent);
    // An upload (41): the files posted for the row's upload fields (Text
    // items of attribute 901) stored in the user's Images folder under safe
    // names, of the kinds each field's option allows ("jpg;jpeg;png;gif"
    // when empty), and the row registered with the stored names.
    void Upload(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // A file list (40): the names of the files in the folder of the user
    // that the button's parameter names, in the page's status line.
    void ListFiles(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // An outside program (38): run only when the server's settings list it
    // ("PROGRAMS" in Setup.dat: absolute paths separated by ";"), without a
    // shell, the row's record fields as its arguments, within a time limit.
    void RunListed(const std::vector<TField>& fields, const std::string& recordText, TCgiResponse& response);
    // The page again, naming the action that is not carried out here.
    void Refuse(const std::string& action, const std::string& recordText, TCgiResponse& response);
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
    // The pages' title: the entry's title setting, its name without one.
    const std::string& PageTitle() const { return info_.title.empty() ? entry_ : info_.title; }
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
    TListChoice list_;  // the search words and sort fields of the list shown
    std::vector<int> linked_;  // the Submit lines still to run after the pressed one
    std::vector<TUpload> uploads_;
};

}  // namespace front
