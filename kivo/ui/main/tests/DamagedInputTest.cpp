// The main window started on damaged files of the user: each is reported once, in the dialog
// language, naming the file and what is wrong with it, and the window works on.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "platform/IniFile.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct DamagedInput : MainWindowFixture {
    // A text of the shipped file of a language, read from the file itself: a text it lacks fails
    // the test instead of matching any message.
    static QString Text(const char* file, int id)
    {
        const platform::IniFile ini(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + QLatin1String(file));
        const QString text = ini.ReadString(QStringLiteral("strings"), QString::number(id), QString());
        if (text.isEmpty())
            ADD_FAILURE() << "no text " << id << " in " << file;
        return text;
    }
    void TearDown() override
    {
        window.reset();
        WriteUserIni("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=1\n");
        cDialogSprache::ReadStored();
        MainWindowFixture::TearDown();
    }
};

// The user's purchase conditions were read when the window was made, before the language: the
// user saw "translation db load error" and the reader's English reason. They are read once the
// language is loaded, and the one message says which value of which key was refused.
TEST_F(DamagedInput, FaultyPurchaseConditionsAreReportedOnceInTheDialogLanguage)
{
    const struct {
        int language;
        const char* file;
    } languages[] = {{2, "french.ini"}, {3, "italian.ini"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.file);
        WriteUserIni("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=" + QByteArray::number(l.language) + "\n");
        cDialogSprache::ReadStored();
        kivotest::WriteFile(cREK::GetUserFileName(),
                            "[file]\nversion=1\n[values]\ntype=2\n[groupvalues]\n110=0.8;0.8\n120=inf;nan\n");
        display->shown.clear();
        TFrmMain& w = Start();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        ASSERT_EQ(display->shown.size(), 1);
        EXPECT_EQ(display->shown[0].text.toStdString(),
                  (cREK::GetUserFileName() + QStringLiteral(": ") + Text(l.file, 4002) + u'\n'
                   + Text(l.file, 1250)
                         .replace(QStringLiteral("@1"), QStringLiteral("inf"))
                         .replace(QStringLiteral("@2"), QStringLiteral("120"))
                         .replace(QStringLiteral("@3"), QStringLiteral("groupvalues")))
                      .toStdString());
        // Nothing of the faulty file was taken.
        EXPECT_EQ(w.Project.GetREK().GetType(), 1);
        EXPECT_TRUE(w.Project.GetREK().GetGroupValueMap().empty());
        EXPECT_FALSE(w.IsReduced());
        window.reset();
    }
}

} // namespace
