#pragma once
// What the in-process walks through the main window share: modal windows answered by their
// class, and a user's clicks and typing.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/ProgramStart.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "platform/System.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace walk {

// Answers every modal window the walk meets, by its class: the answer registered for the class
// or one of its bases, else OK (an "ActionOk" action or an "ButOk" button). A window still open
// ten seconds after its answer is cancelled and the test fails, so the walk never hangs.
class cModalAnswers {
public:
    using Reply = std::function<void(QWidget&)>;
    cModalAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    void On(const char* className, Reply answer) { m_answers[className] = std::move(answer); }
    void Forget(const char* className) { m_answers.erase(className); }
    // The classes of the windows answered, in order.
    QStringList seen;

private:
    void Poll()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        // Answered once it is laid out and shown, as a user sees it.
        if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        if (m_answered.count(window)) {
            if (m_open.isValid() && m_open.elapsed() > 10000 && window == m_current) {
                ADD_FAILURE() << window->metaObject()->className() << " stayed open after its answer";
                if (auto* dialog = qobject_cast<QDialog*>(window))
                    dialog->reject();
            }
            return;
        }
        m_answered.insert(window);
        // The next window may be built where this one was.
        QObject::connect(window, &QObject::destroyed, &m_timer, [this, window] { m_answered.erase(window); });
        m_current = window;
        m_open.start();
        seen << QString::fromLatin1(window->metaObject()->className());
        // The answer may open further modal windows: it runs outside this timer's slot, so the
        // timer goes on polling inside them.
        QPointer<QWidget> target = window;
        QTimer::singleShot(0, [this, target] {
            if (target)
                Answer(*target);
        });
    }
    void Answer(QWidget& window)
    {
        for (const QMetaObject* meta = window.metaObject(); meta; meta = meta->superClass()) {
            auto found = m_answers.find(meta->className());
            if (found != m_answers.end()) {
                Reply answer = found->second;
                answer(window);
                return;
            }
        }
        if (auto* ok = window.findChild<QAction*>(QStringLiteral("ActionOk"))) {
            ok->trigger();
            return;
        }
        if (auto* ok = window.findChild<QAbstractButton*>(QStringLiteral("ButOk"))) {
            ok->click();
            return;
        }
        ADD_FAILURE() << "no answer for " << window.metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            dialog->reject();
    }

    QTimer m_timer;
    std::map<std::string, Reply> m_answers;
    std::set<QWidget*> m_answered;
    QPointer<QWidget> m_current;
    QElapsedTimer m_open;
};

struct Language {
    int number;
    const char* name;
};

inline void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

inline QString Tr(const char* section, const char* key)
{
    return GetTranslator()->GetText(QString::fromLatin1(section), QString::fromLatin1(key), false);
}

// The user's click on a list entry.
inline void ClickRow(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The user's click on a check or radio box: on its indicator, since only the box and its text
// take a click, not the rest of a stretched button.
inline void ClickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The user's retyping of an edit's text.
// The user's typing, letter by letter, umlauts and dashes included (QTest::keyClicks takes ASCII
// only): each letter a key press and release that carry it as their text.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

inline void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The main window on the shipped sample catalogue, in the dialog language of the parameter, for
// a user whose settings `userIni` holds (its language section is added); what the program says
// is recorded.
class WindowWalk : public Installation, public ::testing::WithParamInterface<Language> {
protected:
    void StartSettings(const QByteArray& userIni)
    {
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        InstallProgramServices();
        display = std::make_unique<RecordingDisplay>(); // after the program's own display
        GetQK97Cache().clear();
        WriteUserIni(userIni + "\n[language]\nactivelanguage=" + QByteArray::number(GetParam().number) + "\n");
        cDialogSprache::ReadStored();
    }
    void TearDown() override
    {
        window.reset();
        SetFileDialog(nullptr);
        cKIVOProject::SetSaveFileChooser(nullptr);
        GetQK97Cache().clear();
        display.reset();
        Installation::TearDown();
    }
    TFrmMain& Start()
    {
        window = std::make_unique<TFrmMain>();
        window->FormCreate();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->DeferredStepDone(); }, 5000));
        return *window;
    }
    // What the program said that was no information.
    QStringList Errors() const
    {
        QStringList out;
        for (const auto& s : display->shown)
            if (s.kind != iMessageDisplay::Kind::Information)
                out << s.text;
        return out;
    }

    std::unique_ptr<RecordingDisplay> display;
    std::unique_ptr<TFrmMain> window;
};

} // namespace walk
