// The archive of saved projects: what it lists from the projects folder and its sub folders,
// under which names, in which order, and what becomes of files that do not load.

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/ShippedLanguages.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/document/ClsKIVOProjectList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ProjectList : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        folder = cHKProgOptions::DefaultProjectPath() + QLatin1Char('/');
        // The program's language files, German chosen.
        kivotest::InstallShippedLanguages(Prog());
        UseLanguage(1);
    }
    // The default folder is the test home's, which every test of the process shares.
    void TearDown() override
    {
        QDir(folder).removeRecursively();
        Installation::TearDown();
    }
    static void UseLanguage(int language)
    {
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
    void SaveProject(const QString& relative, const QString& caption, const QDate& ordered)
    {
        QDir().mkpath(QFileInfo(folder + relative).path());
        cKIVOProject project;
        project.SetCaption(caption);
        project.SetPurchaseOrderDate(ordered);
        project.SetFileName(folder + relative);
        project.Save();
    }
    void WriteFile(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(folder + relative).path());
        QFile file(folder + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString folder;
    RecordingDisplay display;
};

TEST_F(ProjectList, EveryProjectUnderTheFolderIsListedByDateWithItsNames)
{
    SaveProject(QStringLiteral("Mai.KIVO"), QStringLiteral("Mai"), QDate(2026, 5, 1));
    SaveProject(QStringLiteral("Kunden/Meier/Januar.KIVO"), QStringLiteral("Januar"), QDate(2026, 1, 1));
    SaveProject(QStringLiteral("März ohne Endung"), QStringLiteral("März"), QDate(2026, 3, 1));
    SaveProject(QStringLiteral(".alt/Versteckt.KIVO"), QStringLiteral("Versteckt"), QDate(2020, 1, 1));
    // Files that do not load: the listing goes on past each of them.
    WriteFile(QStringLiteral("Kunden/kaputt.KIVO"), "Raumliste\r\nEG;2\r\n");
    WriteFile(QStringLiteral("abgeschnitten.KIVO"), "<?xml version=\"1.0\"?><KIVOData><FileType>object</FileType><Data>");
    WriteFile(QStringLiteral("profil.KIVO"), "<?xml version=\"1.0\"?><KIVOData><FileType>profile</FileType></KIVOData>");
    WriteFile(QStringLiteral("Konditionen.REK"), "[file]\nversion=x\n[values\ntype=\n");
    WriteFile(QStringLiteral("notiz.txt"), "<nicht><xml>");

    cKIVOProjectList list;
    list.Load(nullptr);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetProject(0)->GetCaption(), QStringLiteral("Januar"));
    EXPECT_EQ(list.GetProject(1)->GetCaption(), QStringLiteral("März"));
    EXPECT_EQ(list.GetProject(2)->GetCaption(), QStringLiteral("Mai"));
    EXPECT_EQ(list.GetRelativeFileName(0), QStringLiteral("Kunden/Meier/Januar.KIVO"));
    EXPECT_EQ(list.GetRelativeFileName(1), QStringLiteral("März ohne Endung"));
    EXPECT_EQ(list.GetRelativeFileName(2), QStringLiteral("Mai.KIVO"));
    const QString projects = AddPathDelimiter(cHKProgOptions().GetProjectPath());
    EXPECT_EQ(list.GetFullFileName(0), projects + QStringLiteral("Kunden/Meier/Januar.KIVO"));
    EXPECT_TRUE(QFile::exists(list.GetFullFileName(0)));

    // The project files that could not be read are named together, once; other files not at all.
    ASSERT_EQ(display.shown.size(), 1);
    const QString text = display.shown.front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Kunden/kaputt.KIVO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("abgeschnitten.KIVO")));
    EXPECT_TRUE(text.contains(QStringLiteral("profil.KIVO")));
    EXPECT_FALSE(text.contains(QStringLiteral("REK")));
    EXPECT_FALSE(text.contains(QStringLiteral("notiz")));

    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ProjectList, AMissingFolderGivesAnEmptyListWithoutMessage)
{
    cKIVOProjectList list;
    list.Load(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_EQ(AddPathDelimiter(QString()), QStringLiteral("/"));
    EXPECT_EQ(AddPathDelimiter(QStringLiteral("/a/")), QStringLiteral("/a/"));
}

TEST_F(ProjectList, LinksLeadNeitherTwiceIntoAFolderNorOutOfTheProjectsFolder)
{
    SaveProject(QStringLiteral("Oben.KIVO"), QStringLiteral("Oben"), QDate(2026, 1, 1));
    SaveProject(QStringLiteral("Kunden/Meier.KIVO"), QStringLiteral("Meier"), QDate(2026, 2, 1));
    const QString outside = kivotest::NewFolder(QStringLiteral("fremd"));
    cKIVOProject foreign;
    foreign.SetCaption(QStringLiteral("Fremd"));
    foreign.SetFileName(outside + QStringLiteral("/Fremd.KIVO"));
    foreign.Save();
    // Back to the projects folder, to a folder beside it, to a folder of its own, and out.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("Kunden/zurueck")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("Kunden"), folder + QStringLiteral("Verweis")));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("Kunden/fremd")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Fremd.KIVO"), folder + QStringLiteral("Fremd.KIVO")));

    cKIVOProjectList list;
    list.Load(nullptr);
    QStringList captions;
    for (int i = 0; i < list.GetCount(); ++i)
        captions.append(list.GetProject(i)->GetCaption());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Oben"), QStringLiteral("Meier")}));
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ProjectList, TheUnreadableFilesAreNamedInTheDialogLanguage)
{
    UseLanguage(2);
    WriteFile(QStringLiteral("kaputt.KIVO"), "Raumliste\r\nEG;2\r\n");

    cKIVOProjectList list;
    list.Load(nullptr);
    ASSERT_EQ(display.shown.size(), 1);
    const QString text = display.shown.front().text;
    EXPECT_TRUE(text.startsWith(GetTextById(1075))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Diese Projektdateien"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nkaputt.KIVO"))) << text.toStdString();
}

} // namespace
