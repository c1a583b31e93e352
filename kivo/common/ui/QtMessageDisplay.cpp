#include "kivo/common/ui/QtMessageDisplay.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace {

int LanguageIndex()
{
    switch (QLocale::system().language()) {
    case QLocale::German: return 1;
    case QLocale::French: return 2;
    case QLocale::Italian: return 3;
    default: return 0;
    }
}

QString Pick(const char* en, const char* de, const char* fr, const char* it)
{
    const char* texts[] = {en, de, fr, it};
    return QString::fromUtf8(texts[LanguageIndex()]);
}

} // namespace

QString cQtMessageDisplay::StandardTitle(Kind kind)
{
    switch (kind) {
    case Kind::Information: return Pick("Information", "Information", "Information", "Informazione");
    case Kind::Warning: return Pick("Warning", "Warnung", "Avertissement", "Avviso");
    case Kind::Error: return Pick("Error", "Fehler", "Erreur", "Errore");
    case Kind::Plain: break;
    }
    return QString();
}

QString cQtMessageDisplay::QuestionTitle()
{
    return Pick("Confirm", "Bestätigen", "Confirmation", "Conferma");
}

void cQtMessageDisplay::Show(Kind kind, const QString& text, const QString& caption)
{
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
    default: return withCancel ? Cancel : No;
    }
}
