#pragma once
// The small choosers' logic, free of widgets: the attribute list of a kind,
// the pattern and module lists with their deletion, the link texts of the
// link target dialog, and the choices files of the choices editor (the
// choices editor's apply is TItemEditor::Hannei). Texts are Shift_JIS.
#include <string>
#include <vector>

// SetZokuseiList: the display texts of the attribute table of a design kind
// (Submit without its first, blank row); for Pattern (11) the names given;
// any other kind none.
std::vector<std::string> ZokuseiList(int kind, const std::vector<std::string>& patternNames);

// One line of the pattern or module chooser: the entry's name, the text shown
// (the name padded to 16, a blank and the date of its ".mst" file as
// "yy/mm/dd", empty without one) and the path of its ".ent" file.
struct TChooserLine {
    std::string name;
    std::string text;
    std::string path;
};
// DisplayPatternList / DisplayModuleList: the ".ent" files of `dir` sorted by
// name, one line each; with `create` a missing folder is made first. False
// with a message when the folder is empty text or cannot be made. Names that
// are no bare names are left out.
bool ReadChooserList(const std::string& dir, bool create, std::vector<TChooserLine>& lines, std::string& message);
// The names of the lines.
std::vector<std::string> ChooserNames(const std::vector<TChooserLine>& lines);
// DeleteChooserEntry: the ".ent" file of line `index` is deleted and the line
// removed. A file that cannot be deleted keeps its line; false with the
// message.
bool DeleteChooserEntry(std::vector<TChooserLine>& lines, int index, std::string& message);

// ---- The link target dialog ----

constexpr int kLinkTargets = 4;
extern const char* const kLinkTargetCaption[kLinkTargets];  // "同一画面", "新しい画面", "親画面", "全画面表示"
extern const char* const kLinkTargetWord[kLinkTargets];     // "_self", "_blank", "_parent", "_top"
// The target word of box position 0..3; false with an empty word otherwise.
bool GetLinkTarget(int index, std::string& word);
// The box position of a target word; -1 when none.
int LinkTargetIndex(const std::string& word);

enum TLinkPage { lpURL = 0, lpEntry = 1, lpMail = 2 };
struct TLinkParts {
    int page = lpURL;
    std::string url;
    std::string user, entry;
    std::string address, subject;
    int target = -1;  // box position, -1 none
};
// The pages filled from an item's column 12 (link, a blank, the target): a
// "mailto:" link (any case) the mail page (address, and the subject after
// "?", without its "Subject="), another link with a "." the URL page, a link
// without "." the entry page with `user`.
TLinkParts ParseLinkText(const std::string& column12, const std::string& user);
// OK's link text: the URL, the entry, or "mailto:" + address (+ "?Subject="
// + subject when given) of the page, then a blank and the target word when
// one is chosen.
std::string ComposeLinkText(const TLinkParts& parts);
// The call link "<entry program>?Parm=<user>!<main entry>&Init=CALL&SYSKEY=$<item>"
// with user and main entry URL-encoded.
std::string CallLink(const std::string& entryProgram, const std::string& user, const std::string& mainEntry,
                     int item);
// The address of a page of the user's HTML folder: "/Usr/<user>/HTML/<file>".
std::string HtmlPageAddress(const std::string& user, const std::string& file);

// ---- The choices editor ----

// ReadChoiceFile: the lines of a text file; false with "Cannot Read " and the
// path (lines untouched) when it cannot be read.
bool ReadChoiceFile(const std::string& path, std::vector<std::string>& lines, std::string& message);
// Of files dropped on the editor only the first counts, and only when its
// extension is ".txt" or ".dat" (any case): its path, else empty.
std::string DroppedChoiceFile(const std::vector<std::string>& paths);
