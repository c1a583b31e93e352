#pragma once
// The strip of the record dialogs with the order data every record has: position number, room,
// quantity, the model or article text and the comment. The frame owns no data: setRecord copies a
// record into the controls, applyToRecord copies them back; the owning dialog fills the room list
// and, for radiators, the model list.
//
// The article box changes its kind as a dialog goes on: a plain text box, then (radiator dialog)
// a drop-down list of models; the room box is a plain text box while the project has no rooms.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class cHKProgProjectElement;
class cUpDown;

namespace platform {
class Strings;
}

// The kinds of a combo box: a text box without a list, a text box with a list, a list only.
enum class eComboStyle { Simple, DropDown, DropDownList };
void SetComboStyle(QComboBox* box, eComboStyle style);
eComboStyle ComboStyle(const QComboBox* box);

class TFrameRecordDetails : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameRecordDetails(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameRecDetails"));
    ~TFrameRecordDetails() override;

    // The quantity shows as typed numbers are read (3.7 stays 3.7); the up-down control steps
    // whole pieces from its truncated value.
    void setRecord(cHKProgProjectElement& record);
    // Forgets the article-change handler; the room box becomes a plain text box when the dialog
    // gave it no rooms.
    void initFrame();
    // The article box becomes a list of the entries (objects: combined model numbers) with the
    // entry of its current text chosen, letter case ignored, or none. The handler runs on the
    // user's later choices only.
    void setArticleList(const platform::Strings& entries, TNotifyEvent handler);
    // The model number of the chosen entry; 0 when the article box is no list or nothing is
    // chosen.
    int getSelectedModellNr() const;
    void disableArticle();
    // Quantity and room back into the record; the comment only while the memo is shown. A
    // quantity the user left as setRecord showed it keeps the record's value, so 3.7 or 20000
    // are not cut to what the up-down control can hold, and so does text that is no quantity.
    // A fraction typed for a record counted in pieces raises eHKProgError 1145 before anything
    // is written. Null does nothing.
    void applyToRecord(cHKProgProjectElement* record);

    void EditArticleChange();

    QLabel* LabelPos;
    QLineEdit* EditEntryNo;
    QLabel* LabelRaum;
    QComboBox* CBRaum;
    QLabel* LabelAnzahl;
    QLineEdit* EditAnzahl;
    cUpDown* UpDownAnzahl;
    QLabel* CaptionModell;
    QComboBox* EditArticle;
    QLabel* LabelKommentar;
    QPlainTextEdit* MemoComment;

private:
    TNotifyEvent m_articleChange;
    // The quantity setRecord showed and the text it showed it as; before that the form's "1".
    double m_shownQuantity = 1;
    QString m_shownQuantityText = QStringLiteral("1");
};
