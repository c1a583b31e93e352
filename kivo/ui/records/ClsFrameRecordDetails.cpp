/*
 * Copies the order data of a record into entry controls and back. setRecord notes the quantity
 * together with the text it showed, and applyToRecord compares against that text to tell an
 * untouched field from a typed one. Each combo box carries its style as a property, which decides
 * whether getSelectedModellNr may read a list entry. The calls build on each other: setRecord
 * fills and locks the article box, initFrame unlocks it and drops the handler, and setArticleList
 * then turns its text into a chosen entry.
 */
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsRecordQuantity.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/records/ClsRecordText.h"
#include "platform/Strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <cmath>

namespace {

// The box itself cannot tell Simple from DropDown, since both are editable, so the style is kept
// in a Qt dynamic property.
const char* const kStyleProperty = "comboStyle";

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* NewCombo(QWidget* parent, const char* name, eComboStyle style)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Enter in an editable box would otherwise add the typed text to its list.
    c->setInsertPolicy(QComboBox::NoInsert);
    SetComboStyle(c, style);
    return c;
}

} // namespace

void SetComboStyle(QComboBox* box, eComboStyle style)
{
    box->setProperty(kStyleProperty, int(style));
    box->setEditable(style != eComboStyle::DropDownList);
    // A plain text box has no list to open.
    box->setStyleSheet(style == eComboStyle::Simple ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }")
                                                    : QString());
}

eComboStyle ComboStyle(const QComboBox* box)
{
    // A box that never got a style yields 0 here, which is Simple.
    return eComboStyle(box->property(kStyleProperty).toInt());
}

TFrameRecordDetails::TFrameRecordDetails(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(314, 47);
    EditEntryNo = new QLineEdit(this);
    EditEntryNo->setObjectName(QStringLiteral("EditEntryNo"));
    EditEntryNo->setEnabled(false);
    EditEntryNo->setMaximumWidth(40);
    LabelPos = NewLabel(this, "LabelPos", QStringLiteral("Pos."));
    CBRaum = NewCombo(this, "CBRaum", eComboStyle::DropDown);
    LabelRaum = NewLabel(this, "LabelRaum", QStringLiteral("Raum"));
    EditAnzahl = new QLineEdit(QStringLiteral("1"), this);
    EditAnzahl->setObjectName(QStringLiteral("EditAnzahl"));
    EditAnzahl->setMaximumWidth(50);
    UpDownAnzahl = new cUpDown(this, QStringLiteral("UpDownAnzahl"), EditAnzahl, 0, 10000, 1);
    LabelAnzahl = NewLabel(this, "LabelAnzahl", QStringLiteral("Anzahl"));
    EditArticle = NewCombo(this, "EditArticle", eComboStyle::Simple);
    CaptionModell = NewLabel(this, "CaptionModell", QStringLiteral("Modell"));
    LabelKommentar = NewLabel(this, "LabelKommentar", QStringLiteral("Kommentar"));
    LabelKommentar->hide();
    MemoComment = new QPlainTextEdit(this);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    MemoComment->setTabChangesFocus(true);
    MemoComment->setEnabled(false);
    MemoComment->hide();
    LabelPos->setBuddy(EditEntryNo);
    LabelRaum->setBuddy(CBRaum);
    LabelAnzahl->setBuddy(EditAnzahl);
    CaptionModell->setBuddy(EditArticle);
    LabelKommentar->setBuddy(MemoComment);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(1);
    grid->addWidget(LabelPos, 0, 0);
    grid->addWidget(LabelRaum, 0, 1);
    grid->addWidget(LabelAnzahl, 0, 2, 1, 2);
    grid->addWidget(CaptionModell, 0, 4);
    grid->addWidget(EditEntryNo, 1, 0);
    grid->addWidget(CBRaum, 1, 1);
    grid->addWidget(EditAnzahl, 1, 2);
    grid->addWidget(UpDownAnzahl, 1, 3);
    grid->addWidget(EditArticle, 1, 4);
    grid->addWidget(LabelKommentar, 2, 0);
    grid->addWidget(MemoComment, 2, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 3);

    // Code sets the box with its signals blocked, so these report the user's changes only.
    connect(EditArticle, &QComboBox::editTextChanged, this, Guarded(this, &TFrameRecordDetails::EditArticleChange));
    connect(EditArticle, qOverload<int>(&QComboBox::activated), this, Guarded(this, &TFrameRecordDetails::EditArticleChange));
}

TFrameRecordDetails::~TFrameRecordDetails() = default;

void TFrameRecordDetails::setRecord(cHKProgProjectElement& record)
{
    m_shownQuantity = record.GetQuantity();
    // Clamping keeps the conversion to int within range, and truncation turns 3.7 into 3. A NaN
    // ends up as 1e9, because fmin returns its other operand.
    UpDownAnzahl->SetPosition(int(std::trunc(std::fmax(std::fmin(m_shownQuantity, 1e9), -1e9))));
    m_shownQuantityText = QuantityText(m_shownQuantity);
    // Written after the up-down position, so the field ends with the full text, such as 3.7,
    // whatever the control put there.
    EditAnzahl->setText(m_shownQuantityText);
    CBRaum->setEditText(record.GetRoomNo());
    {
        // Loading a record must not look like a change by the user and run the article handler.
        const QSignalBlocker block(EditArticle);
        EditArticle->setEditText(cHKProgEleVisitorCaption().GetCaption(record));
    }
    MemoComment->setPlainText(record.GetComment());
    EditArticle->setEnabled(false);
}

void TFrameRecordDetails::initFrame()
{
    // A handler from an earlier use is dropped, so setArticleList has to follow this call, not
    // precede it.
    m_articleChange = {};
    if (CBRaum->count() == 0) {
        // The room is saved and set again around the change of style, so the text from setRecord
        // survives it.
        const QString text = CBRaum->currentText();
        SetComboStyle(CBRaum, eComboStyle::Simple);
        CBRaum->setEditText(text);
    }
    EditArticle->setEnabled(true);
}

void TFrameRecordDetails::setArticleList(const platform::Strings& entries, TNotifyEvent handler)
{
    m_articleChange = std::move(handler);
    // The text must be read before the box is cleared, as it decides which entry gets chosen.
    const QString remembered = EditArticle->currentText();
    const QSignalBlocker block(EditArticle);
    SetComboStyle(EditArticle, eComboStyle::DropDownList);
    EditArticle->clear();
    int chosen = -1;
    for (int i = 0; i < entries.Count(); ++i) {
        const QString text = entries.String(i);
        // The entry's number travels as item data, where getSelectedModellNr picks it up.
        EditArticle->addItem(text, QVariant::fromValue<qlonglong>(entries.Object(i)));
        // The first match wins; later entries that differ only in letter case are not considered.
        if (chosen < 0 && text.compare(remembered, Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    // Qt makes the first entry added to a list-only box current by itself; setting -1 undoes that
    // when no entry matched.
    EditArticle->setCurrentIndex(chosen);
}

int TFrameRecordDetails::getSelectedModellNr() const
{
    if (ComboStyle(EditArticle) != eComboStyle::DropDownList || EditArticle->currentIndex() < 0)
        return 0;
    // Only the last four decimal digits count: an entry holding 1230045 gives 45.
    return int(EditArticle->currentData().toLongLong() % 10000);
}

void TFrameRecordDetails::disableArticle()
{
    EditArticle->setEnabled(false);
}

void TFrameRecordDetails::applyToRecord(cHKProgProjectElement* record)
{
    if (!record)
        return;
    const QString typed = EditAnzahl->text().trimmed();
    // Starts from the exact value shown, so an unchanged field writes back 3.7 and not the up-down
    // control's 3.
    double quantity = m_shownQuantity;
    if (typed != m_shownQuantityText) {
        // Text that is no quantity leaves the quantity as it was, exactly (3.7 stays 3.7). A
        // fraction typed is refused before anything is written, so the dialog stays open with
        // the record as it was.
        double number = 0;
        // Both checks throw before the first setter runs, so a refused quantity cannot leave room
        // or caption half updated. The range comes first, and its message names the typed text.
        if (ReadFloat(typed, number) && !QuantityInFileRange(number))
            throw eHKProgError(textid::ValueOutsideFileRange, QStringLiteral("quantity beyond the file: ") + typed,
                               OutsideFileRangeText(typed, 0, kLargestStoredNumber), QString());
        if (ReadQuantity(typed, quantity) && !QuantityFits(*record, quantity))
            throw eHKProgError(textid::WholePiecesOnly, QStringLiteral("no whole quantity: ") + typed, QString(), QString());
    }
    record->SetQuantity(quantity);
    record->SetRoomNo(CBRaum->currentText());
    cHKProgEleVisitorCaption().SetCaption(*record, EditArticle->currentText());
    // isVisible is also false while the surrounding dialog is hidden, so the comment is stored
    // only if this runs with the dialog still on screen.
    if (MemoComment->isVisible())
        record->SetComment(MemoComment->toPlainText());
}

void TFrameRecordDetails::EditArticleChange()
{
    // Between initFrame and setArticleList no handler is set, and changes of the text go
    // unreported.
    if (m_articleChange)
        m_articleChange(EditArticle);
}
