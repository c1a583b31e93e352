#pragma once
// The price notice of the record dialogs: a small warning with a switch-off tick. A notice the
// user switched off is remembered under its key in the per-user settings ("HintIgnore") and not
// shown again unless it is forced.

#include "kivo/common/ui/DlgUrForm.h"

class QCheckBox;
class QPlainTextEdit;
class cHTMLHelp;

class TFrmSpecialInfo : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmSpecialInfo(QWidget* owner = nullptr);

    // The text of `textId`; the caption of `captionId` unless it is 0 (the form's own caption).
    static void Execute(QWidget* owner, cHTMLHelp* help, int textId, const QString& key, int captionId, bool forced);
    static void ShowDialog(QWidget* owner, cHTMLHelp* help, const QString& text, const QString& key, const QString& caption,
                           bool forced);
    // True when the notice of `key` was switched off by the user.
    static bool IsSwitchedOff(const QString& key);

    QPlainTextEdit* MemoInfo = nullptr;
    QCheckBox* ChkBxAlwaysShowDlg = nullptr;

    QStringList* GetTranslationExclusions(QStringList& list) override;

public slots:
    void ActionOkExecute();

private:
    bool m_captionSet = false;
};
