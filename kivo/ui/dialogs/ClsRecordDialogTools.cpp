/*
 * Gives the record dialogs their common buttons, notice and CAD call, and lets them open views
 * that other folders install. Each such view has a slot holding a function: a Set function fills
 * it, and the matching Show function calls it or returns false while it is empty. The CAD
 * functions read the options for whether to offer the button and bind the library for one call at
 * a time.
 */
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"

#include "kivo/common/Clskivoversion.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/print/bindings/Clsuseqk07api.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "shared/ClsProgIniFile.h"

#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QWidget>

namespace recorddialogs {

namespace {
// The static is created on first use, so a view can be installed at any point of the start without
// depending on the order in which globals are built. It starts empty. The reference lets the
// setter replace the content in place, and the two slots below work alike.
cConditionsDialog& ConditionsDialog()
{
    static cConditionsDialog dialog;
    return dialog;
}
cSketchViewer& SketchViewer()
{
    static cSketchViewer viewer;
    return viewer;
}
cAccessoryPictureViewer& AccessoryPictureViewer()
{
    static cAccessoryPictureViewer viewer;
    return viewer;
}
} // namespace

void SetSketchViewer(cSketchViewer viewer)
{
    SketchViewer() = std::move(viewer);
}

bool ShowSketch(QWidget* owner, const cHKDataRecord& record, cHTMLHelp* help)
{
    // The test for an empty function must come first, because calling an empty std::function
    // throws.
    return SketchViewer() && SketchViewer()(owner, record, help);
}

void SetAccessoryPictureViewer(cAccessoryPictureViewer viewer)
{
    AccessoryPictureViewer() = std::move(viewer);
}

bool ShowAccessoryPictures(QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp* help)
{
    return AccessoryPictureViewer() && AccessoryPictureViewer()(owner, files, captions, help);
}

void SetConditionsDialog(cConditionsDialog dialog)
{
    // A second call replaces the dialog installed before, and an empty function takes it away
    // again.
    ConditionsDialog() = std::move(dialog);
}

bool ShowConditions(QWidget* owner, cKIVOProject* project, cHTMLHelp* help)
{
    // The project is tested before it is dereferenced, since the installed dialog takes it by
    // reference.
    return project && ConditionsDialog() && ConditionsDialog()(owner, *project, help);
}

QAction* NewAction(QObject* parent, const QString& name, const QString& caption)
{
    // The parent owns the action and deletes it.
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

vcl::SpeedButton* NewButton(QWidget* parent, const QString& name, QAction* action)
{
    auto* button = new vcl::SpeedButton(parent, name);
    button->SetAction(action);
    return button;
}

QPlainTextEdit* NewColourNotice(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("MemoColorInfo"));
    memo->setReadOnly(true);
    // A note of short lines: each stands whole, the memo as wide as the longest.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(QStringLiteral("Die angezeigten Farben weichen von \nden effektiven Farben ab\n______________________\n\n"
                                      "Sämtliche RAL-, Sanitär- und  NCS-S-Farben \nauf Anfrage erhältlich"));
    return memo;
}

vcl::Panel* NewCADPanel(QWidget* parent, QAction* action)
{
    auto* panel = new vcl::Panel(parent, QStringLiteral("PanelButShowCAD"));
    auto* layout = new QHBoxLayout(panel);
    // Without margins the panel is just as large as its button, so hiding the panel leaves no
    // border behind.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewButton(panel, QStringLiteral("ButShowCAD"), action));
    return panel;
}

bool IsCADOffered()
{
    cHKProgOptions options;
    cIniFile* file = options.GetIniFile();
    platform::IniFile* ini = file ? file->GetIni() : nullptr;
    // A missing options file, a missing ini and a missing entry all count as not offered.
    return ini && ini->ReadBool(QStringLiteral("global"), QStringLiteral("api"), false);
}

void ShowCAD(QWidget* dialog, int maker, const QByteArray& product, int length)
{
    cKIVOVersion version;
    // The window the dialog was opened from. A dialog without a parent, or none at all, gives the
    // handle 0.
    QWidget* main = dialog ? dialog->window()->parentWidget() : nullptr;
    const quintptr application = main ? quintptr(main->window()->winId()) : 0;
    // The binding is a local object, so it ends with this function, after the product has been
    // asked for.
    cQK07_API_DLL binding(application, dialog ? quintptr(dialog->winId()) : 0, version.GetVersionText().toLatin1());
    if (binding.IsValid())
        binding.create(maker, product, length);
}

void InitRecordDetails(TFrameRecordDetails& frame, cKIVOProject* project, const QString& room)
{
    QStringList rooms;
    if (project)
        project->GetRoomNumbers(rooms);
    frame.CBRaum->clear();
    frame.CBRaum->addItems(rooms);
    // Set after the list is filled, because adding items to an empty box makes the first one
    // current. The frame starts last and so finds the room in place.
    frame.CBRaum->setCurrentText(room);
    frame.initFrame();
}

} // namespace recorddialogs
