// The record client's models: the user and entry at start, the registry
// values, the options, the variables and the first page of a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientModel.h"
#include "client/SetteiModel.h"
#include "platform/registry/Registry.h"
#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"
#include "shared/core/SettingKeys.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/SettingRowsCheck.h"
#include "shared/testing/TestEnv.h"

namespace {

// One case: what the registry, "Auto.dat" and the command line offer, then the names expected. An
// empty `autoDat` means that no file is written.
struct Start {
    std::string regUser, regEntry, autoDat;
    std::vector<std::string> args;
    std::string user, entry;
};

// Pins the order of the sources: two arguments, then "Auto.dat", then the registry. A source is
// taken or passed over as a pair: with "../x" and "re" in the registry both names come out empty,
// so the good entry is not kept beside the bad user.
TEST(ClientModel, UserAndEntryAtStart) {
    const Start cases[] = {
        {"", "", "", {}, "", ""},                                    // nothing anywhere
        {"r", "re", "", {}, "r", "re"},                              // the registry
        {"r", "re", "u2\te2\r\n", {}, "u2", "e2"},                   // "Auto.dat" wins over it
        {"r", "re", "u2\te2\r\n", {"u1"}, "u2", "e2"},               // one argument is ignored
        {"", "", "u2\te2\r\n", {"u1", "e1"}, "u1", "e1"},            // two arguments win
        {"", "", "u2\te2\r\n", {"u1", ""}, "u2", "e2"},              // an empty entry is no argument
        {"../x", "re", "", {}, "", ""},                              // no bare name: passed over
        {"r", "re", "a/b\te2\r\n", {}, "r", "re"},
        {"r", "re", "", {"u1", ".."}, "r", "re"},
    };
    for (const Start& c : cases) {
        kel::TempDir tmp;
        // Skipped for an empty text, so those cases run with the file missing rather than empty.
        if (!c.autoDat.empty()) kel::WriteBytes(tmp / "Auto.dat", c.autoDat);
        std::vector<std::string> log;
        const TStartNames n = ChooseStartNames(c.regUser, c.regEntry, tmp / "Auto.dat", c.args,
                                               [&log](const std::string& l) { log.push_back(l); });
        SCOPED_TRACE(c.regUser + "|" + c.autoDat);
        EXPECT_EQ(c.user, n.user);
        EXPECT_EQ(c.entry, n.entry);
    }
}

TEST(ClientModel, AutoFileRoundTrip) {
    kel::TempDir tmp;
    std::string user, entry;
    // No file has been written yet; a missing one gives false.
    EXPECT_FALSE(GetAutoFile(tmp / "Auto.dat", user, entry));
    ASSERT_TRUE(WriteAutoFile(tmp / "Auto.dat", "u1", "e1"));
    EXPECT_EQ("u1\te1\r\n", kel::ReadBytes(tmp / "Auto.dat"));
    // Only the first tab separates user and entry, and a bare line feed ends the line as well as
    // the CR LF that WriteAutoFile puts there.
    kel::WriteBytes(tmp / "Auto.dat", "u3\te3\tx\nsecond\n");
    ASSERT_TRUE(GetAutoFile(tmp / "Auto.dat", user, entry));
    EXPECT_EQ("u3", user);
    EXPECT_EQ("e3\tx", entry);  // the rest of the first line
}

TEST(ClientModel, RegistryValuesKeepThePasswordProtected) {
    kel::TestFolders folders;
    TClientSettings s;
    s.EditPassword = "pass-word";
    s.EditKeyword = "kw";
    s.Rireki.items = {"a", "b"};
    std::vector<std::string> messages;
    {
        // Held in a block of its own, so the writer is destroyed before the test reads the file's
        // bytes.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        s.Write(r, messages);
    }
    EXPECT_TRUE(messages.empty());
    const std::string ini = kel::ReadBytes(reg::IniPath(reg::RegKey::Kelvodra));
    // Looks at the raw file, not through Read, since reading back would give the clear password
    // either way. The plain text must be absent and the "KS1:" mark present.
    EXPECT_EQ(std::string::npos, ini.find("pass-word"));
    EXPECT_NE(std::string::npos, ini.find("KS1:"));
    TClientSettings back;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    back.Read(r, messages);
    EXPECT_EQ("pass-word", back.EditPassword);
    EXPECT_EQ("kw", back.EditKeyword);
    // Captions numbers the history from 1 and sets four blanks before the text, so "a" shows as "1
    // a".
    EXPECT_EQ((std::vector<std::string>{"1    a", "2    b"}), back.Rireki.Captions());
    // An older plain value is read as it stands.
    r.WriteString("Setting", "fmEntry.EditPassword", "plain");
    // The editor is the one the site builder's settings window stores.
    r.WriteString(kKeyEditor.section, kKeyEditor.name, "/usr/bin/editor");
    back.Read(r, messages);
    // This value lacks the "KS1:" mark, so it must come through unchanged.
    EXPECT_EQ("plain", back.EditPassword);
    EXPECT_EQ("/usr/bin/editor", back.Editor);
}

// The filling, the comparison and the check for unique keys all run over Rows(), so a row added
// there is covered without a change here.
TEST(ClientModel, EveryRegistryRowReadsBackWhatItWrites) {
    kel::TestFolders folders;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TClientSettings s;
    kel::SetOtherValues(TClientSettings::Rows(), s);
    std::vector<std::string> messages;
    s.Write(r, messages);
    TClientSettings back;
    back.Read(r, messages);
    EXPECT_TRUE(messages.empty());
    kel::ExpectSameValues(TClientSettings::Rows(), s, back);
    kel::ExpectUniqueKeys<TClientSettings>({TClientSettings::Rows()});
    // The designer's last client definition: written under the keys read here.
    r.WriteString(kKeyClientUser.section, kKeyClientUser.name, "u");
    // Written by the shared key constants rather than by literal names, so the test follows when a
    // key is renamed.
    r.WriteString(kKeyClientName.section, kKeyClientName.name, "e");
    back.Read(r, messages);
    EXPECT_EQ("u", back.ClientUser);
    EXPECT_EQ("e", back.ClientName);
}

TEST(SetteiModel, FirstStartHasEveryOptionOnAndTheFileDescending) {
    kel::TestFolders folders;
    // Puts the program-wide order to 0 first; the 1 expected further down then shows that Read
    // sets it.
    SetTextDBFileOrder(0);
    TSetteiModel m;
    reg::TRegIniFile r(reg::RegKey::Common);
    m.Read(r);
    for (bool on : {m.CheckAuto, m.CheckZokusei, m.CkZenken, m.CkAfterDel, m.CkWakusen, m.CkStretch,
                    m.CkMuseigen, m.CkFileOrder, m.CkDispOrder})
        EXPECT_TRUE(on);
    EXPECT_EQ(30, m.SpKen);
    // Read carries the option over to the text database: a checked CkFileOrder gives order 1.
    EXPECT_EQ(1, TextDBFileOrder());
    EXPECT_EQ("on", m.DispOrderText());
    // The display order is passed on as text, "on" for descending and empty for the other way.
    m.SetDispOrder(false);
    EXPECT_EQ("", m.DispOrderText());
    // Stored values come back.
    m.CkFileOrder = false;
    m.SpKen = 12;
    m.Write(r);
    TSetteiModel again;
    again.Read(r);
    EXPECT_FALSE(again.CkFileOrder);
    EXPECT_EQ(12, again.SpKen);
    // The opposite case of the check above: the stored false takes the order from 1 to 0.
    EXPECT_EQ(0, TextDBFileOrder());
}

TEST(SetteiModel, EveryRowReadsBackWhatItWrites) {
    kel::TestFolders folders;
    reg::TRegIniFile r(reg::RegKey::Common);
    TSetteiModel m;
    kel::SetOtherValues(TSetteiModel::OptionRows(), m);
    kel::SetOtherValues(TSetteiModel::PositionRows(), m);
    // Options and window position are written by separate calls, yet the single Read below has to
    // bring back both; without the second call the position rows would not be stored.
    m.Write(r);
    m.WritePosition(r);
    TSetteiModel back;
    back.Read(r);
    kel::ExpectSameValues(TSetteiModel::OptionRows(), m, back);
    kel::ExpectSameValues(TSetteiModel::PositionRows(), m, back);
    kel::ExpectUniqueKeys<TSetteiModel>({TSetteiModel::OptionRows(), TSetteiModel::PositionRows()});
    // The file order is global and outlives the model, and the values read above may have changed
    // it. It is set back here so that tests run later don't depend on this one.
    SetTextDBFileOrder(1);
}

TEST(SetteiModel, XorKeySetting) {
    kel::TestFolders folders;
    // Nothing is stored yet, so this is the default.
    EXPECT_EQ(0x1F, ReadXorKey());
    reg::TRegIniFile r(reg::RegKey::Common);
    r.WriteInteger("Setting", "XorKey", 42);
    EXPECT_EQ(42, ReadXorKey());
    r.WriteInteger("Setting", "XorKey", 300);
    // A value of 300 is turned down as a whole and the default comes back; cutting it to its low
    // byte would give 44.
    EXPECT_EQ(0x1F, ReadXorKey());
}

TEST(ClientVars, TheRecordClientsVariables) {
    TCltDef def;
    ReadCltText("Text\t0\t1\t1\t1\t1\t1\t\t%key\t0\t\t\t\r\nText\t0\t2\t1\t1\t1\t1\t\t%name\t53\t\t\t\r\n", "t", {},
                def);
    // Stands in for the controls: item 1 holds "0007", any other item "<Yamada>".
    TClientVars vars(def, [](int item) { return item == 1 ? std::string("0007") : std::string("<Yamada>"); });
    // The request's variables are empty in the record client.
    for (int n : {9, 10, 11, 18, 22, 27, 28}) EXPECT_EQ("", GetPublicValue(vars, n)) << n;
    // The trailing blank belongs to the expected value.
    EXPECT_EQ("Kelvodra ", GetPublicValue(vars, 15));
    EXPECT_EQ(10u, GetPublicValue(vars, 5).size());  // yyyy/mm/dd, computed as the server computes it
    // The variable vanishes and the text around it stays, so only the brackets are left.
    EXPECT_EQ("[]", HenkanLine(vars, "[$USER]"));
    // Each name is looked up among the fields of the definition and replaced by the value of its
    // item. The angle brackets of "<Yamada>" come through unescaped.
    EXPECT_EQ("0007 <Yamada>", ReplaceAllVariable(vars, "%key %name"));
    // Definition columns are read by item number: 53 is the attribute given in the second line of
    // the text above.
    EXPECT_EQ("53", vars.ItemField(2, FM_ZOKUSEI));
    EXPECT_EQ("%name", vars.ItemField(2, FM_KANREN));
}

}  // namespace
