/*
 * Checks where the role, name, abbreviation and address of the user come from and how long each is
 * held. The tests change the settings file between calls to tell a value that is kept from one
 * that is read again. The user object is reached through the options object, as in the program.
 */
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/testing/Installation.h"

TEST_F(Installation, RoleSwitchPrecedence)
{
    struct Case {
        QStringList args;
        bool admin;        // the system's administrator rights
        QByteArray stored; // section "user"
        int status;
        bool isAdmin;
        bool internal;
    };
    // Status 50 matches no named role: it is passed on as stored and is internal only with an
    // abbreviation.
    const Case cases[] = {
        {{}, false, "", 20, false, false},
        {{}, false, "abbreviation=AB\n", 20, false, true},
        {{"/fieldstaff"}, false, "status=99\n", 60, false, true}, // settings not read
        {{"/admin"}, false, "", 20, false, false},                // no rights: ignored
        {{"/admin"}, false, "status=60\n", 60, false, true},
        {{"/admin"}, true, "", 99, true, true},
        {{"/admin", "/fieldstaff"}, true, "", 60, false, true}, // the last switch wins
        {{"/fieldstaff", "/admin"}, true, "", 99, true, true},
        {{"/fieldstaff", "/admin"}, false, "", 60, false, true},
        {{"/ADMIN"}, true, "status=50\n", 50, false, false}, // exact spelling only
        {{"-admin", "/FieldStaff", "x.kivo"}, true, "", 20, false, false},
        {{}, false, "status=99\n", 99, true, true},
        {{}, false, "status=50\nabbreviation=XY\n", 50, false, true},
    };
    for (const Case& c : cases) {
        WriteUserIni("[user]\n" + c.stored);
        // Switches, rights and settings are all in place before the options object is built,
        // because the status is determined once and then kept.
        OverrideProgramArguments(c.args);
        OverrideAdministrator(c.admin);
        cHKProgOptions o;
        cHKProgUser* u = o.GetUser();
        // Names the failing row by its switches, rights and stored settings.
        const std::string trace = c.args.join(' ').toStdString() + (c.admin ? " (rights) " : " ") + c.stored.toStdString();
        EXPECT_EQ(u->GetStatus(), c.status) << trace;
        EXPECT_EQ(u->IsAdmin(), c.isAdmin) << trace;
        EXPECT_EQ(u->IsInternalUser(), c.internal) << trace;
    }
}

TEST_F(Installation, StatusZeroIsReadAgainOnEveryCall)
{
    // 0 is also the value for "not yet determined", so a stored 0 never counts as an answer and
    // the next call reads the file again.
    WriteUserIni("[user]\nstatus=0\n");
    cHKProgOptions o;
    EXPECT_EQ(o.GetUser()->GetStatus(), 0);
    WriteUserIni("[user]\nstatus=60\n");
    EXPECT_EQ(o.GetUser()->GetStatus(), 60);
    WriteUserIni("[user]\nstatus=99\n");
    EXPECT_EQ(o.GetUser()->GetStatus(), 60); // determined now, kept
}

TEST_F(Installation, NameAndAbbreviationAreReadOnEveryCall)
{
    cHKProgOptions o;
    EXPECT_EQ(o.GetUser()->GetName(), "");
    // Written after the first read through the same user object, so a held name would still be
    // empty.
    WriteUserIni("[user]\nname=Anna Muster\nabbreviation=AM\n");
    EXPECT_EQ(o.GetUser()->GetName(), "Anna Muster");
    EXPECT_EQ(o.GetUser()->GetAbbreviation(), "AM");
}

TEST_F(Installation, AddressRoundTripsThroughTheSettings)
{
    cHKProgOptions first;
    // This user object reads its empty address now, before the other one stores a new address.
    cHKProgUser* stale = first.GetUser();
    EXPECT_EQ(stale->GetAddress()->GetName(), "");

    // Quotation marks, a comma, a line break and an empty field are what could break the one-line
    // form.
    const cAdresse address("Heizung \"Meier\", Söhne", "Weg 3\r\nPostfach", "3000", "Bern", "Herr Meier", "031 123 45 67", "",
                           "info@meier.ch", "K-77");
    cHKProgOptions o;
    cHKProgUser* user = o.GetUser();
    user->SetAddress(address);
    // SetAddress dropped the held address, so this one has been through the settings file.
    const cAdresse* back = user->GetAddress();
    EXPECT_EQ(back->GetName(), "Heizung \"Meier\", Söhne");
    EXPECT_EQ(back->GetKontakt(), "Herr Meier");
    EXPECT_EQ(back->GetAdresse(), "Weg 3\r\nPostfach");
    EXPECT_EQ(back->GetPLZ(), "3000");
    EXPECT_EQ(back->GetOrt(), "Bern");
    EXPECT_EQ(back->GetTel(), "031 123 45 67");
    EXPECT_EQ(back->GetFax(), "");
    EXPECT_EQ(back->GetMail(), "info@meier.ch");
    EXPECT_EQ(back->GetKundenNo(), "K-77");
    // Comparing the line forms covers the whole address at once.
    EXPECT_EQ(back->GetAsLine(), address.GetAsLine());

    // A user object that holds its address keeps the old one until it is built anew.
    EXPECT_EQ(stale->GetAddress()->GetName(), "");
    EXPECT_EQ(cHKProgOptions().GetUser()->GetAddress()->GetKundenNo(), "K-77");
}

TEST_F(Installation, NetworkInstallationKeepsStatusAndAddressCentrally)
{
    WriteProgramIni("[global]\nnetwork=1\n[user]\nstatus=60\n");
    WriteUserIni("[user]\nstatus=99\nabbreviation=CD\n");
    cHKProgOptions o;
    // The status comes from the program settings file although the per-user file says 99; the
    // abbreviation still comes from the per-user file.
    EXPECT_EQ(o.GetUser()->GetStatus(), 60);
    EXPECT_EQ(o.GetUser()->GetAbbreviation(), "CD");
    o.GetUser()->SetAddress(cAdresse("Zentrale", "", "", "", "", "", "", "", ""));
    // The raw files are searched, so the check does not rely on the reading code.
    EXPECT_TRUE(kivotest::ReadFile(ProgramIni()).contains("address=\"Zentrale\""));
    EXPECT_FALSE(kivotest::ReadFile(UserIni()).contains("address"));
}
