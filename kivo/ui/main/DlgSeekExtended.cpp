/*
 * Shows a modal dialog in which the user sets target dimensions and output and narrows a model
 * search by group criteria and element spacings. Execute drives it: Open fills the widgets from
 * the product group and the caller's comparison, the modal loop runs, and after acceptance
 * BuildCriteria and ReadTargets turn widget states back into search data. The widgets themselves
 * hold the choices in between, so both readers must run while the form still exists. Open also
 * decides which box, if one is free, carries the caller's extra criterion, and BuildCriteria
 * relies on that decision.
 */
#include "kivo/ui/main/DlgSeekExtended.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/pricing/ClsModellTextEdits.h"
#include "kivo/pricing/ClsSeekCriteria.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/ui/main/DlgCommon.h"
#include "platform/Strings.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QListWidget>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, w, 20);
    return c;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int x, int y)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, 80, 21);
    return e;
}

// The box starts in its middle state, which stands for no preference: BuildCriteria adds a
// criterion for ticked or unticked boxes and nothing for this one.
QCheckBox* TriState(QWidget* parent, const char* name, const QString& caption, int y)
{
    QCheckBox* c = NewCheck(parent, name, caption, 8, y, 380);
    c->setTristate(true);
    c->setCheckState(Qt::PartiallyChecked);
    return c;
}

// The number a target edit holds, typed with either decimal separator, its thousands grouped by
// apostrophes as Swiss numbers are written ("1'200"); anything else is no target (-1).
double TargetNumber(const QLineEdit* edit)
{
    QString text = edit->text().trimmed();
    // Groups after the first need exactly three digits, so "1'200,5" matches and ends as 1200.5,
    // while "1'20" keeps its apostrophe, fails the conversion and gives -1. Both the straight and
    // the typographic apostrophe count.
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(['\u2019][0-9]{3})+([.,][0-9]*)?$"));
    if (grouped.match(text).hasMatch())
        text.remove(QRegularExpression(QStringLiteral("['\u2019]")));
    text.replace(u',', u'.');
    bool ok = false;
    // The C locale keeps the result independent of the user's regional settings; the comma has
    // already become a point. The finite check is needed because the conversion also accepts texts
    // such as "inf".
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : -1;
}

// The number before the first blank of a spacing text, 0 without one.
int LeadingNumber(const QString& text)
{
    // For "50 mm" this gives 50. A first word that is not a whole number makes toInt return 0,
    // which the sort in SpacingTexts treats as having no number.
    return text.section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

TFrmSeekExtended::TFrmSeekExtended(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmSeekExtended"));
    setWindowTitle(QStringLiteral("Erweiterte Suche"));
    SetHelpContext(635);
    setFixedSize(400, 420);

    GBSoll = new QGroupBox(QStringLiteral("Soll-Werte"), this);
    GBSoll->setObjectName(QStringLiteral("GBSoll"));
    GBSoll->setGeometry(8, 8, 384, 100);
    ChkBoxSeekLen = NewCheck(GBSoll, "ChkBoxSeekLen", QStringLiteral("Länge [mm]"), 8, 20, 150);
    EditLen = NewEdit(GBSoll, "EditLen", 170, 20);
    ChkBoxSeekHeight = NewCheck(GBSoll, "ChkBoxSeekHeight", QStringLiteral("Höhe [mm]"), 8, 46, 150);
    EditHeight = NewEdit(GBSoll, "EditHeight", 170, 46);
    ChkBoxSeekQ = NewCheck(GBSoll, "ChkBoxSeekQ", QStringLiteral("Leistung [W]"), 8, 72, 150);
    EditQ = NewEdit(GBSoll, "EditQ", 170, 72);

    CheckBoxLamellen = TriState(this, "CheckBoxLamellen", QStringLiteral("Lamellen erlauben"), 116);
    CheckBox1 = TriState(this, "CheckBox1", QStringLiteral("Entscheidungskriterium 1: 2-Säuler"), 140);
    CheckBox2 = TriState(this, "CheckBox2", QStringLiteral("Entscheidungskriterium 2: 3-Säuler"), 164);
    CheckBox3 = TriState(this, "CheckBox3", QStringLiteral("Entscheidungskriterium 3: 4-6 Säuler"), 188);

    GBElementabstand = new QGroupBox(QStringLiteral("Elementabstände"), this);
    GBElementabstand->setObjectName(QStringLiteral("GBElementabstand"));
    GBElementabstand->setGeometry(8, 214, 384, 150);
    ChckLstBxElementabstand = new QListWidget(GBElementabstand);
    ChckLstBxElementabstand->setObjectName(QStringLiteral("ChckLstBxElementabstand"));
    ChckLstBxElementabstand->setGeometry(8, 20, 368, 122);

    PanelBottom = BottomPanel(this, QStringLiteral("PanelBottom"), 41);
    // The actions are created before the buttons because CommandButton is handed the action its
    // button belongs to.
    ActionSeek = FormAction(this, "ActionSeek", QStringLiteral("&Suchen"));
    ActionCancel = FormAction(this, "ActionCancel", QStringLiteral("&Abbrechen"));
    PanelButSeek = CommandButton(PanelBottom, QStringLiteral("PanelButSeek"), QStringLiteral("ButSeek"), ActionSeek, 90, 9, 100,
                                 23, ButSeek);
    PanelButCancel = CommandButton(PanelBottom, QStringLiteral("PanelButCancel"), QStringLiteral("ButCancel"), ActionCancel, 210,
                                   9, 100, 23, ButCancel);

    // The clicked signal comes from the user's clicks and not from setChecked, so Open has to call
    // AnyRangeCheckBoxClick itself after setting the boxes.
    for (QCheckBox* box : {ChkBoxSeekLen, ChkBoxSeekHeight, ChkBoxSeekQ})
        connect(box, &QCheckBox::clicked, this, Guarded(this, &TFrmSeekExtended::AnyRangeCheckBoxClick));
    connect(ActionSeek, &QAction::triggered, this, Guarded(this, &TFrmSeekExtended::ActionSeekExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmSeekExtended::ActionCancelExecute));
}

// Collects the spacing texts of the group's models, drops repeats and sorts by leading number.
// Without a model list the result is empty, which leaves the dialog's spacing choice disabled.
QStringList TFrmSeekExtended::SpacingTexts(const cProdukteGruppeKey& key)
{
    QStringList texts;
    const cModellListe* models = GetQK97Cache().getModellListe(nullptr, key, nullptr);
    if (!models)
        return texts;
    platform::StringList all;
    cTextEditFillElementabstand spacing;
    models->FillStrings(all, nullptr, &spacing);
    for (int i = 0; i < all.Count(); ++i)
        if (!texts.contains(all.String(i)))
            texts << all.String(i);
    // Comparing numbers puts "50 mm" before "100 mm", where a plain text order would reverse them.
    // Texts without a number count as 0, so they come before positive numbers and are ordered
    // alphabetically among themselves. Equal non-zero numbers keep their model order because the
    // sort is stable.
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        const int na = LeadingNumber(a);
        const int nb = LeadingNumber(b);
        if (na == 0 && nb == 0)
            return a.compare(b, Qt::CaseInsensitive) < 0;
        return na < nb;
    });
    return texts;
}

// Fills the form before it is shown. The extra criterion is kept as a pointer only, so the
// caller's object must stay alive until BuildCriteria has run.
void TFrmSeekExtended::Open(const cProdukteGruppeKey& key, const cHKCompInfo& comparison, const cSeekCriteria* extra)
{
    m_extra = extra;
    m_group = nullptr;
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(this, nullptr))
        m_group = groups->find(key);
    QCheckBox* const decisions[] = {CheckBox1, CheckBox2, CheckBox3};
    for (int n = 0; n < 3; ++n) {
        if (m_group)
            decisions[n]->setText(m_group->GetEntscheidungKrit(n));
        decisions[n]->setVisible(m_group && m_group->HasKrit(n));
    }
    CheckBoxLamellen->setVisible(m_group && m_group->IsKritLamellen());
    if (extra) {
        // The extra criterion borrows the first box the group left hidden, so this must follow the
        // setVisible calls above. With criteria 1 and 2 in use, for example, it takes CheckBox3.
        // If all four boxes are in use, m_extraBox stays null and the criterion is not offered.
        // The test is isHidden because isVisible would be false for all of them before the dialog
        // is shown.
        for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBoxLamellen})
            if (box->isHidden()) {
                m_extraBox = box;
                box->setText(extra->GetDescription());
                box->setVisible(true);
                break;
            }
    }
    ChkBoxSeekLen->setChecked(comparison.IsLenChecked());
    ChkBoxSeekHeight->setChecked(comparison.IsHeightChecked());
    ChkBoxSeekQ->setChecked(comparison.IsQChecked());
    EditLen->setText(QString::number(comparison.GetLenSoll()));
    EditHeight->setText(QString::number(comparison.GetHeightSoll()));
    EditQ->setText(QString::number(comparison.GetQSollHeat()));

    ChckLstBxElementabstand->clear();
    // Other groups leave the list empty, which disables it below.
    if (m_group && (m_group->GetAufbaukennzahl() == 1 || m_group->GetAufbaukennzahl() == 3)) {
        for (const QString& text : SpacingTexts(key)) {
            auto* item = new QListWidgetItem(text, ChckLstBxElementabstand);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    // A single spacing leaves nothing to choose, so the list is enabled from two entries on. Its
    // enabled state later tells ActionSeekExecute and BuildCriteria whether spacings matter.
    const bool spacingChoice = ChckLstBxElementabstand->count() > 1;
    ChckLstBxElementabstand->setEnabled(spacingChoice);
    GBElementabstand->setEnabled(spacingChoice);
    // Must come after the edits are filled, since it replaces the number of each unticked target
    // with "-".
    AnyRangeCheckBoxClick();
}

// Unticking discards the typed number in favour of "-"; ticking again starts at 0. Only an edit
// still showing "-" is reset and focused, so a click on one box leaves the numbers of the other
// ticked targets alone.
void TFrmSeekExtended::SetEditByCheck(QLineEdit* edit, bool checked)
{
    edit->setEnabled(checked);
    if (!checked) {
        edit->setText(QStringLiteral("-"));
    } else if (edit->text() == QLatin1String("-")) {
        edit->setText(QStringLiteral("0"));
        edit->setFocus();
    }
}

void TFrmSeekExtended::AnyRangeCheckBoxClick()
{
    SetEditByCheck(EditQ, ChkBoxSeekQ->isChecked());
    SetEditByCheck(EditLen, ChkBoxSeekLen->isChecked());
    SetEditByCheck(EditHeight, ChkBoxSeekHeight->isChecked());
}

// The unticked case is tested first, so the "-" placeholder is never parsed here. With only the
// length ticked at 1200 the result is (-1, -1, 1200, -1, -1).
cHKCompInfo TFrmSeekExtended::ReadTargets() const
{
    const double q = ChkBoxSeekQ->isChecked() ? TargetNumber(EditQ) : -1;
    const double len = ChkBoxSeekLen->isChecked() ? TargetNumber(EditLen) : -1;
    const double height = ChkBoxSeekHeight->isChecked() ? TargetNumber(EditHeight) : -1;
    return cHKCompInfo(q, -1, len, height, -1);
}

// Checks run in the order numbers, at least one comparison, at least one spacing. The first
// failure focuses the widget concerned, shows its message and leaves the dialog open with the
// input intact.
void TFrmSeekExtended::ActionSeekExecute()
{
    // A ticked target that is no number is said as such, not as a search without criteria.
    for (const auto& [box, edit] :
         {std::pair{ChkBoxSeekQ, EditQ}, std::pair{ChkBoxSeekLen, EditLen}, std::pair{ChkBoxSeekHeight, EditHeight}}) {
        // Zero passes this test; negative input is refused together with text that is no number.
        if (box->isChecked() && TargetNumber(edit) < 0) {
            edit->setFocus();
            ShowErrorById(textid::EnterANumber);
            return;
        }
    }
    if (!ReadTargets().HasComparison()) {
        ChkBoxSeekLen->setFocus();
        ShowErrorById(textid::SwitchOnAComparison);
        return;
    }
    // A disabled list is skipped, since the user could not tick anything in it.
    if (ChckLstBxElementabstand->isEnabled()) {
        bool any = false;
        for (int i = 0; i < ChckLstBxElementabstand->count(); ++i)
            any = any || ChckLstBxElementabstand->item(i)->checkState() == Qt::Checked;
        if (!any) {
            ChckLstBxElementabstand->setFocus();
            ShowErrorById(textid::ChooseASpacing);
            return;
        }
    }
    accept();
}

void TFrmSeekExtended::ActionCancelExecute()
{
    reject();
}

// Appends to the list without clearing it, so criteria already there remain.
void TFrmSeekExtended::BuildCriteria(cSeekCriteriaList& criteria) const
{
    if (!m_group)
        return;
    QCheckBox* const decisions[] = {CheckBox1, CheckBox2, CheckBox3};
    for (int n = 0; n < 3; ++n) {
        // The borrowed box holds the caller's criterion, not the group's, and is handled further
        // down. isHidden still tells the boxes apart after the dialog has closed, when isVisible
        // would be false for all.
        if (decisions[n] == m_extraBox || decisions[n]->isHidden())
            continue;
        // The flag is true for an unticked box: unticking CheckBox2 adds cCriteriaManualDefineX(1,
        // true), ticking it adds (1, false).
        if (decisions[n]->checkState() == Qt::Checked)
            criteria.Add(cCriteriaManualDefineX(n, false));
        else if (decisions[n]->checkState() == Qt::Unchecked)
            criteria.Add(cCriteriaManualDefineX(n, true));
    }
    if (m_group->IsKritLamellen() && CheckBoxLamellen != m_extraBox) {
        if (CheckBoxLamellen->checkState() == Qt::Checked)
            criteria.Add(cCriteriaLamellenOnly());
        else if (CheckBoxLamellen->checkState() == Qt::Unchecked)
            criteria.Add(cCriteriaLamellenForbidden());
    }
    // Unlike the group's own boxes, the extra one adds nothing when unticked, the same as in its
    // middle state.
    if (m_extra && m_extraBox && m_extraBox->checkState() == Qt::Checked)
        criteria.Add(*m_extra);
    // The ticked spacings go in as one criterion holding their leading numbers, so "50 mm" and
    // "100 mm" add 50 and 100.
    if (ChckLstBxElementabstand->isEnabled()) {
        cCriteriaElementAbstaende spacings;
        for (int i = 0; i < ChckLstBxElementabstand->count(); ++i)
            if (ChckLstBxElementabstand->item(i)->checkState() == Qt::Checked)
                spacings.AddAbstand(LeadingNumber(ChckLstBxElementabstand->item(i)->text()));
        criteria.Add(spacings);
    }
}

bool TFrmSeekExtended::Execute(QWidget* owner, cHTMLHelp* help, const cProdukteGruppeKey& key, cHKCompInfo& comparison,
                               cSeekCriteriaList& criteria, const cSeekCriteria* extra)
{
    TFrmSeekExtended form(owner);
    form.setHTMLHelp(help);
    form.Open(key, comparison, extra);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Without a group the caller's comparison and criteria stay as they were, although the result
    // is still true.
    if (form.m_group) {
        form.BuildCriteria(criteria);
        comparison = form.ReadTargets();
    }
    return true;
}
