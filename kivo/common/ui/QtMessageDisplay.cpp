/*
 * Shows messages and yes/no questions as modal boxes over the active window. Show and Ask take
 * their titles from StandardTitle and QuestionTitle, which both go through Title: the translator's
 * text comes first, the built-in words second. Ask turns the button pressed into an Answer.
 */
#include "kivo/common/ui/QtMessageDisplay.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The title from section "global" of the language file; before a file is loaded (a failure early
// in the start-up) the built-in one of the dialog language.
QString Title(const char* key, const char* de, const char* fr, const char* it)
{
    const QString text = GetTranslator()->GetText(QStringLiteral("global"), QString::fromLatin1(key), false);
    if (!text.isEmpty())
        return text;
    // With no entry found, Kind::Warning gives "Avertissement" in French, "Avviso" in Italian and
    // "Warnung" in any other language.
    switch (cDialogSprache::DateLocale().language()) {
    case QLocale::French: return QString::fromUtf8(fr);
    case QLocale::Italian: return QString::fromUtf8(it);
    default: return QString::fromUtf8(de);
    }
}

} // namespace

QString cQtMessageDisplay::StandardTitle(Kind kind)
{
    switch (kind) {
    case Kind::Information: return Title("MessageTitleInformation", "Information", "Information", "Informazione");
    case Kind::Warning: return Title("MessageTitleWarning", "Warnung", "Avertissement", "Avviso");
    case Kind::Error: return Title("MessageTitleError", "Fehler", "Erreur", "Errore");
    // A plain message has no standard title, only the caption its caller gives.
    case Kind::Plain: break;
    }
    return QString();
}

QString cQtMessageDisplay::QuestionTitle()
{
    return Title("MessageTitleConfirm", "Bestätigen", "Confirmation", "Conferma");
}

void cQtMessageDisplay::Show(Kind kind, const QString& text, const QString& caption)
{
    // Indexed by the value of Kind, so the order here must follow the enum's.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox box(icons[int(kind)], caption.isEmpty() ? StandardTitle(kind) : caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

iMessageDisplay::Answer cQtMessageDisplay::Ask(const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QuestionTitle(), text, buttons, QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    // Any other result counts as Cancel only if that button was offered, otherwise as No, so a
    // caller never gets an answer it did not ask for.
    default: return withCancel ? Cancel : No;
    }
}
