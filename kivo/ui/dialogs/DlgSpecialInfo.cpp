/*
 * Shows a modal warning and writes a flag when the user unticks the box below the text. Execute
 * turns text ids into strings and hands them to ShowDialog, which asks IsSwitchedOff before it
 * builds the window and writes the flag once the window has closed. The lookup and the write must
 * agree on section and key, or a switched-off warning would come back.
 */
#include "kivo/ui/dialogs/DlgSpecialInfo.h"

#include "kivo/common/Kivoglobals.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Entries hold the opposite of the tick: true under a key means the warning stays hidden.
const QString kIgnoreSection = QStringLiteral("HintIgnore");
}

TFrmSpecialInfo::TFrmSpecialInfo(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmSpecialInfo"));
    setWindowTitle(QStringLiteral("Warnung"));
    setWindowFlags(windowFlags() | Qt::Tool);
    resize(357, 169);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bevel);
    auto* image = new QLabel(bevel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    image->setAlignment(Qt::AlignTop);
    row->addWidget(image);
    MemoInfo = new QPlainTextEdit(bevel);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setFrameShape(QFrame::NoFrame);
    MemoInfo->setFocusPolicy(Qt::NoFocus);
    row->addWidget(MemoInfo, 1);
    layout->addWidget(bevel, 1);

    auto* bottom = new QHBoxLayout;
    ChkBxAlwaysShowDlg = new QCheckBox(QStringLiteral("Diese Warnung immer anzeigen"), this);
    ChkBxAlwaysShowDlg->setObjectName(QStringLiteral("ChkBxAlwaysShowDlg"));
    ChkBxAlwaysShowDlg->setChecked(true);
    bottom->addWidget(ChkBxAlwaysShowDlg, 1);
    auto* ok = new QAction(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("ActionOk"));
    connect(ok, &QAction::triggered, this, &TFrmSpecialInfo::ActionOkExecute);
    auto* butOk = new vcl::SpeedButton(this, QStringLiteral("ButOk"));
    butOk->SetAction(ok);
    bottom->addWidget(butOk);
    layout->addLayout(bottom);
}

void TFrmSpecialInfo::ActionOkExecute()
{
    done(QDialog::Accepted);
}

QStringList* TFrmSpecialInfo::GetTranslationExclusions(QStringList& list)
{
    // With a caller's caption in place, the form's own name goes on the exclusion list. Otherwise
    // null is returned and nothing is excluded.
    if (!m_captionSet)
        return nullptr;
    list << objectName();
    return &list;
}

bool TFrmSpecialInfo::IsSwitchedOff(const QString& key)
{
    // A warning without a key has no entry to look up, so it counts as switched on. ShowDialog
    // likewise stores nothing for it.
    if (key.isEmpty())
        return false;
    cProgIniFileUAC settings;
    platform::IniFile* ini = settings.GetIni();
    // When there is no settings file or no entry, the answer is false and the warning is shown.
    return ini && ini->ReadBool(kIgnoreSection, key, false);
}

void TFrmSpecialInfo::Execute(QWidget* owner, cHTMLHelp* help, int textId, const QString& key, int captionId, bool forced)
{
    const QString caption = captionId != 0 ? GetTextById(captionId) : QString();
    ShowDialog(owner, help, GetTextById(textId), key, caption, forced);
}

void TFrmSpecialInfo::ShowDialog(QWidget* owner, cHTMLHelp* help, const QString& text, const QString& key, const QString& caption,
                                 bool forced)
{
    if (!forced && IsSwitchedOff(key))
        return;
    TFrmSpecialInfo dialog(owner);
    dialog.setHTMLHelp(help);
    dialog.MemoInfo->setPlainText(text);
    if (!caption.isEmpty()) {
        dialog.setWindowTitle(caption);
        // The translation on activation must not put the form's own caption back.
        dialog.m_captionSet = true;
    }
    dialog.exec();
    // The result of exec is not looked at: an unticked box counts however the window was closed.
    // The box starts ticked, so plain closing writes nothing.
    if (!key.isEmpty() && !dialog.ChkBxAlwaysShowDlg->isChecked()) {
        cProgIniFileUAC settings;
        settings.GetIniFile()->WriteBool(kIgnoreSection, key, true);
    }
}
