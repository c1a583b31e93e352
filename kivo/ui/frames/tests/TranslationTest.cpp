// Every caption of every frame comes from the language file of the dialog language, in the
// section of the frame's instance name. The pictures of the frames land in the test home.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/ShippedLanguages.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameAirConsole.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameNavigation.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// The base goes first because Prog() belongs to the installation it sets up; the language files
// are then put there for Load to find.
struct Translation : Installation {
    void SetUp() override
    {
        Installation::SetUp();
        kivotest::InstallShippedLanguages(Prog());
    }
    // The two cDialogSprache objects are separate temporaries, so the chosen language is carried
    // outside them. It must be set before the file is loaded, or the file of the previous language
    // would be read.
    static void Load(int language)
    {
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
};

// The captions a frame shows that the program sets itself (values, deviations, unit marks).
bool SetByProgram(const QString& name)
{
    // Exact object names. A caption the program sets itself and that is absent here is looked up
    // in the language file and reported if it has no text there.
    static const QStringList names{
        QStringLiteral("LabelDeltaT"),       QStringLiteral("LabelLenComp"),      QStringLiteral("LabelHeightComp"),
        QStringLiteral("LabelQComp"),        QStringLiteral("LabelDezibel"),      QStringLiteral("LabelSolvaneStep1"),
        QStringLiteral("LabelSolvaneStep2"), QStringLiteral("LabelSolvaneStep3"), QStringLiteral("Image1"),
        QStringLiteral("SpeedButton1")};
    return names.contains(name);
}

// Checks the captions against the file and returns how many there were.
int ExpectTranslated(vcl::Frame& frame, const char* language)
{
    // The section comes from the instance name and not from the class, so two frames of one class
    // can have different texts.
    const QString section = cVCLTranslator::GetSectionName(frame.objectName());
    int checked = 0;
    // The search goes through all levels, so captions inside panels and group boxes are covered
    // too.
    for (QWidget* w : frame.findChildren<QWidget*>()) {
        if (SetByProgram(w->objectName()) || qobject_cast<vcl::SpeedButton*>(w))
            continue;
        // The chain picks the text by widget type. A button without text falls through to the end
        // and is not counted, whereas a label is checked even when it is empty.
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(w))
            shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            shown = g->title();
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // Tabs and combo items are joined with commas because the file keeps them as one list
            // under the widget's name.
            QStringList tabs;
            for (int i = 0; i < t->count(); ++i)
                tabs << t->tabText(i);
            shown = tabs.join(u',');
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            shown = items.join(u',');
        } else
            continue;
        const QString expected = GetTranslator()->GetText(section, w->objectName(), false);
        EXPECT_FALSE(expected.isEmpty()) << language << ": no text for " << section.toStdString() << "/"
                                         << w->objectName().toStdString();
        // The file may quote list items: "One","Two" becomes One,Two, which is the form joined
        // above.
        QString plain = expected;
        plain.remove(u'"');
        EXPECT_EQ(shown, plain) << language << " " << w->objectName().toStdString();
        // The count lets the caller tell a frame whose captions all match from one where none was
        // found.
        ++checked;
    }
    return checked;
}

TEST_F(Translation, EveryCaptionComesFromTheLanguageFile)
{
    const QString pictures = kivotest::NewFolder(QStringLiteral("frames"));
    for (const auto& [language, name] : {std::pair{1, "german"}, std::pair{2, "french"}}) {
        Load(language);
        // New frames are built for each language after its file is loaded, so no caption of the
        // previous language can remain.
        std::vector<std::unique_ptr<vcl::Frame>> frames;
        // The same class appears twice under different names, which checks both of its sections.
        frames.push_back(std::make_unique<TFrameTemperatures>(nullptr, QStringLiteral("FrameTempHeat")));
        frames.push_back(std::make_unique<TFrameTemperatures>(nullptr, QStringLiteral("FrameTempCool")));
        frames.push_back(std::make_unique<TFrameIstSoll>());
        frames.push_back(std::make_unique<TFrameExtCalcParams>());
        frames.push_back(std::make_unique<TFrameProduktegruppe>());
        frames.push_back(std::make_unique<TFrameHKNavigation>());
        frames.push_back(std::make_unique<TFrameAirConsole>());
        // Built apart from the others because its optional parts are shown through calls on the
        // concrete type; after the move only the base pointer is left.
        auto address = std::make_unique<TFrameAdresse>(nullptr, QStringLiteral("FrameAdrClient"));
        address->showKundenNo();
        address->showContact();
        frames.push_back(std::move(address));
        for (auto& frame : frames) {
            ASSERT_TRUE(GetTranslator()->TranslateFrame(frame.get(), nullptr));
            EXPECT_GT(ExpectTranslated(*frame, name), 0) << frame->objectName().toStdString();
            // Each dimension takes the larger value: a hint of 180 x 300 gives 240 x 300.
            frame->resize(frame->sizeHint().expandedTo(QSize(240, 120)));
            const QString file = QStringLiteral("%1/%2_%3.png").arg(pictures, frame->objectName(), QLatin1String(name));
            // grab() renders the frame without showing it, so no window has to appear.
            EXPECT_TRUE(frame->grab().save(file));
        }
    }
}

} // namespace
