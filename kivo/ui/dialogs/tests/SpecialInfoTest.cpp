/*
 * Drives the notice dialog through its static Execute and checks when it appears, what it leaves
 * in the user settings and which caption it carries. A handler queued before Execute plays the
 * user inside the modal form and copies caption and text into the fixture, where the test bodies
 * read them once the form has closed. The settings are read back by a separate Python process, so
 * the expectations do not rest on the program's own ini code.
 */
#include "kivo/ui/dialogs/DlgSpecialInfo.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProcess>

namespace {

class SpecialInfoTest : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    }

    // Shows the notice and closes it, unticking the box when asked; returns whether it came.
    bool ShowNotice(const QString& key, bool forced, bool untick, int captionId = 0)
    {
        // Only the handler sets this, so it stays false when Execute returns without opening the
        // form; caption and text then still hold what the previous call left.
        bool shown = false;
        dlgtest::ModalScript script;
        script.Then<TFrmSpecialInfo>([&](TFrmSpecialInfo& form) {
            shown = true;
            caption = form.windowTitle();
            text = form.MemoInfo->toPlainText();
            if (untick)
                form.ChkBxAlwaysShowDlg->setChecked(false);
            // The handler has to close the form itself, because Execute is modal and returns only
            // after that.
            form.ActionOkExecute();
        });
        TFrmSpecialInfo::Execute(nullptr, nullptr, 1031, key, captionId, forced);
        return shown;
    }

    // The section "HintIgnore" of the user settings as Python's ini reader sees it.
    QString IgnoredKeys() const
    {
        // Entries come back sorted and joined by commas, so one entry reads "colorsurcharge=1"; a
        // missing section prints an empty line, which trimming turns into an empty string.
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import configparser,sys\n"
                 "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
                 "c.read(sys.argv[1],encoding='utf-8')\n"
                 "print(','.join(sorted(k+'='+v for k,v in c['HintIgnore'].items())) if c.has_section('HintIgnore') else '')"),
             UserIni()});
        python.waitForFinished();
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    }

    RecordingDisplay display;
    QString caption;
    QString text;
};

TEST_F(SpecialInfoTest, NoticeWithoutKeyIsShownEveryTimeAndWritesNothing)
{
    EXPECT_TRUE(ShowNotice(QString(), false, true));
    EXPECT_EQ(text, GetTextById(1031));
    // Rules out that both sides of the comparison above are merely the id as text.
    EXPECT_NE(text, "1031");
    EXPECT_TRUE(ShowNotice(QString(), false, false));
    EXPECT_EQ(IgnoredKeys(), "");
}

TEST_F(SpecialInfoTest, UntickedNoticeStaysAwayUntilForced)
{
    // A ticked box writes nothing.
    EXPECT_TRUE(ShowNotice("colorsurcharge", false, false));
    EXPECT_EQ(IgnoredKeys(), "");
    EXPECT_TRUE(ShowNotice("colorsurcharge", false, true));
    EXPECT_EQ(IgnoredKeys(), "colorsurcharge=1");
    // The entry written by the call before now suppresses the unforced notice.
    EXPECT_FALSE(ShowNotice("colorsurcharge", false, false));
    // Other keys are not affected.
    EXPECT_TRUE(ShowNotice("accessionsurcharge", false, false));
    // Forced: shown anyway; keeping the tick leaves the entry, unticking writes it again.
    EXPECT_TRUE(ShowNotice("colorsurcharge", true, false));
    EXPECT_EQ(IgnoredKeys(), "colorsurcharge=1");
    EXPECT_TRUE(ShowNotice("colorsurcharge", true, true));
    EXPECT_EQ(IgnoredKeys(), "colorsurcharge=1");
}

TEST_F(SpecialInfoTest, CaptionComesFromItsIdOrStaysTheForms)
{
    ASSERT_TRUE(ShowNotice(QString(), false, false));
    EXPECT_EQ(caption, cVCLTranslator::GetInstance()->GetText("FrmSpecialInfo", "FrmSpecialInfo", false));
    EXPECT_FALSE(caption.isEmpty());
    // Same call with a caption id: the title now comes from that text instead of the form's own.
    ASSERT_TRUE(ShowNotice(QString(), false, false, 1042));
    EXPECT_EQ(caption, GetTextById(1042));
}

} // namespace
