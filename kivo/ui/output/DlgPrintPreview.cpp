/*
 * Builds the preview dialog in code and ties its actions, scroll bars and watched widgets to
 * handlers. The checked view action is the zoom state, which GetZoomFactor, GetPageRect and
 * LayoutPage read to scale, size and place the page. The text of EditPage is the current page for
 * navigation, while m_shownPage is the page that PaintBox1Paint draws once ShowPage has asked for
 * a repaint. A changed page size or page area must go through CalcPageRects before LayoutPage,
 * because the fitted rectangles are cached. Printing and PDF output use the list and ranges stored
 * together by SetPrintList.
 */
#include "kivo/ui/output/DlgPrintPreview.h"
#include "kivo/ui/output/PdfProgress.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"
#include "kivo/print/ClsVEXOPDFDLL.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/ClsPdfFile.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("FrmPrintPreview");
// A4 portrait in 0.1 mm, until a list brings its own page.
constexpr int kA4Width = 2100;
constexpr int kA4Height = 2970;

// Returns a reference to one function-local static, so SetPrinterDialog replaces the very object
// that ActionPrintExecute reads, for all previews of the process. An empty function means that
// Qt's own dialog is shown.
TFrmPrintPreview::PrinterDialog& InstalledPrinterDialog()
{
    static TFrmPrintPreview::PrinterDialog dialog;
    return dialog;
}

QFrame* MakeBevel(QWidget* parent, const QString& name)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// The buttons take no focus. A click on one would otherwise take it from the zoom box, whose
// FocusOut handler switches to the user's percentage before the clicked action runs.
vcl::SpeedButton* MakeButton(QWidget* parent, const QString& name, QAction* action)
{
    auto* button = new vcl::SpeedButton(parent, name);
    button->SetFlat(true);
    button->SetAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// An empty hint leaves the tool tip that QAction derives from its text, and an empty key leaves
// the action without a shortcut.
QAction* MakeAction(QWidget* form, const QString& name, const QString& text, const QString& hint, const QKeySequence& key = {})
{
    QAction* action = AddDialogAction(form, name, text);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* panel, const QString& name)
{
    auto* bar = new QScrollBar(orientation, panel);
    bar->setObjectName(name);
    // The value is a percentage of the part of the page that does not fit, not a pixel position.
    // The range can therefore stay 0 to 100 for every page size and zoom.
    bar->setRange(0, 100);
    bar->setSingleStep(10);
    bar->setPageStep(20);
    bar->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    return bar;
}

} // namespace

// The order matters: actions exist before the buttons that show them, initial check marks are set
// before the handlers are connected, and FormCreate comes last because it uses the finished
// widgets.
TFrmPrintPreview::TFrmPrintPreview(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Druckvorschau"));
    SetHelpContext(1000);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 700);

    ActionGotoFirst = MakeAction(this, QStringLiteral("ActionGotoFirst"), QStringLiteral("|<"),
                                 QStringLiteral("Erste Seite anzeigen"), QKeySequence(Qt::Key_1));
    ActionGotoPrev = MakeAction(this, QStringLiteral("ActionGotoPrev"), QStringLiteral("<"),
                                QStringLiteral("Vorhergehende Seite anzeigen"), QKeySequence(Qt::Key_PageUp));
    ActionGotoNext = MakeAction(this, QStringLiteral("ActionGotoNext"), QStringLiteral(">"),
                                QStringLiteral("Nachfolgende Seite anzeigen"), QKeySequence(Qt::Key_PageDown));
    ActionGotoLast = MakeAction(this, QStringLiteral("ActionGotoLast"), QStringLiteral(">|"),
                                QStringLiteral("Letzte Seite anzeigen"), QKeySequence(Qt::Key_0));
    ActionViewFullScreen = MakeAction(this, QStringLiteral("ActionViewFullScreen"), QStringLiteral("Ganze Seite"),
                                      QStringLiteral("Zeigt eine Seite komplett an"));
    ActionView100 = MakeAction(this, QStringLiteral("ActionView100"), QStringLiteral("Originalgrösse"),
                               QStringLiteral("Zeigt eine Seite in 'Originalgrösse' an"));
    ActionViewWidth = MakeAction(this, QStringLiteral("ActionViewWidth"), QStringLiteral("Seitenbreite"),
                                 QStringLiteral("Zeigt eine Seite so an, dass die komplette Breite sichtbar ist"));
    ActionViewUserDefined = MakeAction(this, QStringLiteral("ActionViewUserDefined"), QStringLiteral("Zoom"), QString());
    // No action group makes these exclusive; ChooseView sets all four marks itself. A click on the
    // mode already active unchecks it first, and ChooseView checks it again.
    for (QAction* view : {ActionViewFullScreen, ActionView100, ActionViewWidth, ActionViewUserDefined})
        view->setCheckable(true);
    ActionViewFullScreen->setChecked(true);
    ActionPrint = MakeAction(this, QStringLiteral("ActionPrint"), QStringLiteral("Drucken"),
                             QStringLiteral("Formular drucken..."));
    ActionCreateVexoPDF = MakeAction(this, QStringLiteral("ActionCreateVexoPDF"), QStringLiteral("PDF"),
                                     QStringLiteral("Erstellt eine PDF-Datei"));
    ActionClose = MakeAction(this, QStringLiteral("ActionClose"), QStringLiteral("&Schliessen"),
                             QStringLiteral("Bildschirmanzeige beenden (es wird nicht gedruckt!)"));
    ActionShowViews = MakeAction(this, QStringLiteral("ActionShowViews"), QStringLiteral("Ansicht"), QString());
    ActionShowZoom = MakeAction(this, QStringLiteral("ActionShowZoom"), QStringLiteral("Zoom"), QString());
    ActionShowPage = MakeAction(this, QStringLiteral("ActionShowPage"), QStringLiteral("Seite"), QString());
    for (QAction* item : {ActionShowViews, ActionShowZoom, ActionShowPage})
        item->setCheckable(true);
    // These marks must agree with the initial visibility below: views and page controls start
    // shown, while CBSize and Bevel3 are hidden because ActionShowZoom starts unchecked.
    ActionShowViews->setChecked(true);
    ActionShowPage->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FlowPanelTop = new QWidget(this);
    FlowPanelTop->setObjectName(QStringLiteral("FlowPanelTop"));
    // A right click on the tool bar lists the three show actions added next; they have no button
    // of their own.
    FlowPanelTop->setContextMenuPolicy(Qt::ActionsContextMenu);
    FlowPanelTop->addActions({ActionShowViews, ActionShowZoom, ActionShowPage});
    auto* top = new QHBoxLayout(FlowPanelTop);
    top->setContentsMargins(4, 2, 4, 2);

    ToolBarSize = new QWidget(FlowPanelTop);
    ToolBarSize->setObjectName(QStringLiteral("ToolBarSize"));
    auto* views = new QHBoxLayout(ToolBarSize);
    views->setContentsMargins(0, 0, 0, 0);
    views->addWidget(MakeButton(ToolBarSize, QStringLiteral("ButViewFullScreen"), ActionViewFullScreen));
    views->addWidget(MakeButton(ToolBarSize, QStringLiteral("ButView100"), ActionView100));
    views->addWidget(MakeButton(ToolBarSize, QStringLiteral("ButViewWidth"), ActionViewWidth));
    top->addWidget(ToolBarSize);
    Bevel1 = MakeBevel(FlowPanelTop, QStringLiteral("Bevel1"));
    top->addWidget(Bevel1);

    PanelPage = new QWidget(FlowPanelTop);
    PanelPage->setObjectName(QStringLiteral("PanelPage"));
    auto* page = new QHBoxLayout(PanelPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(MakeButton(PanelPage, QStringLiteral("ButGotoFirst"), ActionGotoFirst));
    page->addWidget(MakeButton(PanelPage, QStringLiteral("ButGotoPrev"), ActionGotoPrev));
    EditPage = new QLineEdit(QStringLiteral("1"), PanelPage);
    EditPage->setObjectName(QStringLiteral("EditPage"));
    EditPage->setToolTip(QStringLiteral("Geben Sie hier an, welche Seite angezeigt werden soll"));
    EditPage->setMaximumWidth(50);
    EditPage->setAlignment(Qt::AlignCenter);
    page->addWidget(EditPage);
    page->addWidget(MakeButton(PanelPage, QStringLiteral("ButGotoNext"), ActionGotoNext));
    page->addWidget(MakeButton(PanelPage, QStringLiteral("ButGotoLast"), ActionGotoLast));
    top->addWidget(PanelPage);
    Bevel2 = MakeBevel(FlowPanelTop, QStringLiteral("Bevel2"));
    top->addWidget(Bevel2);

    CBSize = new QComboBox(FlowPanelTop);
    CBSize->setObjectName(QStringLiteral("CBSize"));
    CBSize->setEditable(true);
    // A typed percentage is applied but not added to the list of fixed choices.
    CBSize->setInsertPolicy(QComboBox::NoInsert);
    CBSize->addItems({QStringLiteral("300%"), QStringLiteral("250%"), QStringLiteral("200%"), QStringLiteral("100%"),
                      QStringLiteral("50%"), QStringLiteral("33%"), QStringLiteral("25%"), QStringLiteral("10%")});
    CBSize->setEditText(QStringLiteral("100%"));
    CBSize->setVisible(false);
    top->addWidget(CBSize);
    Bevel3 = MakeBevel(FlowPanelTop, QStringLiteral("Bevel3"));
    Bevel3->setVisible(false);
    top->addWidget(Bevel3);

    PanelOutput = new QWidget(FlowPanelTop);
    PanelOutput->setObjectName(QStringLiteral("PanelOutput"));
    auto* output = new QHBoxLayout(PanelOutput);
    output->setContentsMargins(0, 0, 0, 0);
    ButPrint = MakeButton(PanelOutput, QStringLiteral("ButPrint"), ActionPrint);
    ButCreateVexoPDF = MakeButton(PanelOutput, QStringLiteral("ButCreateVexoPDF"), ActionCreateVexoPDF);
    output->addWidget(ButPrint);
    output->addWidget(ButCreateVexoPDF);
    top->addWidget(PanelOutput);
    Bevel4 = MakeBevel(FlowPanelTop, QStringLiteral("Bevel4"));
    top->addWidget(Bevel4);
    ButClose = MakeButton(FlowPanelTop, QStringLiteral("ButClose"), ActionClose);
    top->addWidget(ButClose);
    top->addStretch();
    layout->addWidget(FlowPanelTop);

    auto* area = new QGridLayout;
    area->setSpacing(0);
    PanelPrintSection = new QFrame(this);
    PanelPrintSection->setObjectName(QStringLiteral("PanelPrintSection"));
    PanelPrintSection->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelPrintSection->setCursor(Qt::PointingHandCursor);
    // The page and its shadow are placed by hand in LayoutPage, not by a layout. With the Ignored
    // policy the area takes whatever room is left, and its size hint has no say.
    PanelPrintSection->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Shadow = new QWidget(PanelPrintSection);
    Shadow->setObjectName(QStringLiteral("Shadow"));
    Shadow->setVisible(false);
    PaintBox1 = new QWidget(PanelPrintSection);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Qt fills this background before the paint event arrives, so a page that PaintBox1Paint
    // declines to draw still shows as a white sheet.
    PaintBox1->setAutoFillBackground(true);
    QPalette white = PaintBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    PaintBox1->setPalette(white);
    area->addWidget(PanelPrintSection, 0, 0);
    PanelScrollBarRight = new QWidget(this);
    PanelScrollBarRight->setObjectName(QStringLiteral("PanelScrollBarRight"));
    ScrollBarRight = MakeScrollBar(Qt::Vertical, PanelScrollBarRight, QStringLiteral("ScrollBarRight"));
    area->addWidget(PanelScrollBarRight, 0, 1);
    PanelScrollBarBottom = new QWidget(this);
    PanelScrollBarBottom->setObjectName(QStringLiteral("PanelScrollBarBottom"));
    ScrollBarBottom = MakeScrollBar(Qt::Horizontal, PanelScrollBarBottom, QStringLiteral("ScrollBarBottom"));
    area->addWidget(PanelScrollBarBottom, 1, 0);
    // The bars take only their own breadth; the page area has the rest.
    PanelScrollBarRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    PanelScrollBarBottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    area->setColumnStretch(0, 1);
    area->setRowStretch(0, 1);
    layout->addLayout(area, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(ActionGotoFirst, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionGotoFirstExecute));
    connect(ActionGotoPrev, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionGotoPrevExecute));
    connect(ActionGotoNext, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionGotoNextExecute));
    connect(ActionGotoLast, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionGotoLastExecute));
    connect(ActionViewFullScreen, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionViewFullScreenExecute));
    connect(ActionView100, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionView100Execute));
    connect(ActionViewWidth, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionViewWidthExecute));
    connect(ActionViewUserDefined, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionViewUserDefinedExecute));
    connect(ActionPrint, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionPrintExecute));
    connect(ActionCreateVexoPDF, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionCreateVexoPDFExecute));
    connect(ActionClose, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionCloseExecute));
    connect(ActionShowViews, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionShowViewsExecute));
    connect(ActionShowZoom, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionShowZoomExecute));
    connect(ActionShowPage, &QAction::triggered, this, Guarded(this, &TFrmPrintPreview::ActionShowPageExecute));
    connect(ScrollBarBottom, &QScrollBar::valueChanged, this, Guarded(this, &TFrmPrintPreview::ScrollBarBottomChange));
    connect(ScrollBarRight, &QScrollBar::valueChanged, this, Guarded(this, &TFrmPrintPreview::ScrollBarRightChange));
    // textChanged also fires for text set by the program, which is why GotoPage blocks the signal
    // while it writes the number.
    connect(EditPage, &QLineEdit::textChanged, this, Guarded(this, &TFrmPrintPreview::EditPageChange));
    // activated reports only a choice made by the user, so writing the zoom text does not switch
    // the view. Typed text is picked up by the event filter instead.
    connect(CBSize, &QComboBox::activated, this, Guarded(this, &TFrmPrintPreview::ActionViewUserDefinedExecute));
    // For the zoom box the inner line edit is watched, since that is the widget that receives the
    // keys and focus events of an editable combo box.
    for (QObject* watched :
         {static_cast<QObject*>(PanelPrintSection), static_cast<QObject*>(PaintBox1), static_cast<QObject*>(Shadow),
          static_cast<QObject*>(EditPage), static_cast<QObject*>(CBSize->lineEdit())})
        watched->installEventFilter(this);

    FormCreate();
}

TFrmPrintPreview::~TFrmPrintPreview() = default;

void TFrmPrintPreview::SetPrinterDialog(PrinterDialog dialog)
{
    InstalledPrinterDialog() = std::move(dialog);
}

void TFrmPrintPreview::FormCreate()
{
    // The library is loaded once only to learn whether PDF files can be written here; the binding
    // tells the user itself when it cannot be loaded.
    try {
        cVEXOPDFDLL probe{QString()};
        m_pdfAvailable = probe.IsValid();
    } catch (...) {
        MarkCurrentErrorHandled();
        m_pdfAvailable = false;
    }
    ActionCreateVexoPDF->setVisible(m_pdfAvailable);
    // A tool button stays visible with a hidden action.
    ButCreateVexoPDF->setVisible(m_pdfAvailable);
    m_pageRect = QRect(0, 0, kA4Width, kA4Height);
    // Gives the rectangles a first value for the A4 default; SetPrintList and later resizes
    // calculate them again.
    CalcPageRects();
    UpdateNavigation();
}

// Runs the dialog modally on the stack. Only the pointer to the list is kept, so the list must
// outlive this call, while the ranges are copied.
bool TFrmPrintPreview::Execute(QWidget* owner, cPrintList* list, const cPrintFormRanges& ranges, bool printingAllowed,
                               const QString& title, cHTMLHelp* help, std::function<void()> beforeOutput)
{
    TFrmPrintPreview form(owner);
    form.SetBeforeOutput(std::move(beforeOutput));
    form.setHTMLHelp(help);
    form.SetTitle(title);
    form.SetPrintList(list, ranges);
    // Has to follow SetPrintList, because the percentage of the fitted views depends on the page
    // size set there.
    form.WriteZoomText();
    form.SetPrintingAllowed(printingAllowed);
    form.setWindowState(Qt::WindowMaximized);
    return form.exec() == QDialog::Accepted;
}

// The two output handlers test m_printingAllowed again, so calling them directly does not get past
// a disabled action.
void TFrmPrintPreview::SetPrintingAllowed(bool allowed)
{
    m_printingAllowed = allowed;
    ActionPrint->setEnabled(allowed);
    // A document that may not be printed is not handed out as a file either.
    ActionCreateVexoPDF->setEnabled(allowed);
}

// Stores list and ranges, then recalculates from the inside out: page size, fitted rectangles,
// placement, page and buttons. A null list is accepted; the page count is then 0 and the sheet
// stays white.
void TFrmPrintPreview::SetPrintList(cPrintList* list, const cPrintFormRanges& ranges)
{
    m_list = list;
    // Set in the same call as m_list, so a handler that has found m_list non-null may dereference
    // m_ranges.
    m_ranges = std::make_unique<cPrintFormRanges>(ranges);
    // The lower limit of 1 keeps the divisions by page width and height in CalcPageRects and
    // GetZoomFactor defined for an empty range.
    m_pageRect = QRect(0, 0, std::max(1, ranges.getWidth()), std::max(1, ranges.getHeight()));
    CalcPageRects();
    LayoutPage();
    ShowPage(1);
    UpdateNavigation();
}

int TFrmPrintPreview::PageCount() const
{
    return m_list ? m_list->getPageCount() : 0;
}

// Reads the page box, not m_shownPage, and does not check the range: "99" gives 99 even in a list
// of 5 pages, and text that is no integer gives 1. Callers that need a valid page clamp the
// result.
int TFrmPrintPreview::GetCurrentPage() const
{
    bool ok = false;
    const int page = EditPage->text().trimmed().toInt(&ok);
    return ok ? page : 1;
}

// Caches the page size for the two fitted views, each leaving 5 percent of the area free. With an
// area of 800 by 600 and an A4 page, the whole page becomes about 403 by 570 and the page width
// view about 760 by 1074.
void TFrmPrintPreview::CalcPageRects()
{
    const int areaWidth = PanelPrintSection->width();
    const int areaHeight = PanelPrintSection->height();
    const double w = m_pageRect.width();
    const double h = m_pageRect.height();
    // An area without size would lead to a division by zero, so both rectangles become empty until
    // a later resize brings real numbers.
    if (areaWidth <= 0 || areaHeight <= 0) {
        m_fullPageRect = m_pageWidthRect = QRect();
        return;
    }
    // Compares the proportions of area and page. If the area is relatively taller, its width is
    // the limit, otherwise its height: 600/800 = 0.75 is below 2970/2100 = 1.41, so the height
    // decides. GetZoomFactor repeats this formula, and the two must stay alike.
    const double fit = double(areaHeight) / areaWidth > h / w ? areaWidth / w * 0.95 : areaHeight / h * 0.95;
    m_fullPageRect = QRect(0, 0, int(fit * w), int(fit * h));
    m_pageWidthRect = QRect(0, 0, int(areaWidth * 0.95), int(areaWidth * 0.95 / w * h));
}

// Takes the number with or without the percent sign: "75 %" gives 75, "900%" is held to 500 and
// "5" is raised to 10. "12.5%" is no integer and gives 100.
int TFrmPrintPreview::GetUserPercent() const
{
    bool ok = false;
    const int percent = CBSize->currentText().remove(u'%').trimmed().toInt(&ok);
    if (!ok)
        return 100;
    return std::clamp(percent, kMinZoom, kMaxZoom);
}

// Calculates the scale afresh from the checked view and the present area, not from the cached
// rectangles. Full size, or a whole page view whose area has no size yet, leaves it at 1.0.
double TFrmPrintPreview::GetZoomFactor() const
{
    double factor = 1.0;
    if (ActionViewFullScreen->isChecked()) {
        const double w = m_pageRect.width();
        const double h = m_pageRect.height();
        const int areaWidth = PanelPrintSection->width();
        const int areaHeight = PanelPrintSection->height();
        if (areaWidth > 0 && areaHeight > 0)
            factor = double(areaHeight) / areaWidth > h / w ? areaWidth / w * 0.95 : areaHeight / h * 0.95;
    } else if (ActionViewWidth->isChecked()) {
        factor = PanelPrintSection->width() * 0.95 / m_pageRect.width();
    } else if (ActionViewUserDefined->isChecked()) {
        factor = GetUserPercent() * 0.01;
    }
    // Rounding to two decimals makes the drawing scale a whole percentage, the same one
    // WriteZoomText shows: a fit of 0.1919 is drawn at 0.19 and shown as 19%.
    return RoundTo(factor, 2);
}

// The two fitted views return cached rectangles, which are current only after CalcPageRects. The
// other two follow from the page size alone: A4 is 2100 by 2970 pixels at full size and 1050 by
// 1485 at 50%.
QRect TFrmPrintPreview::GetPageRect() const
{
    if (ActionViewFullScreen->isChecked())
        return m_fullPageRect;
    if (ActionViewWidth->isChecked())
        return m_pageWidthRect;
    if (ActionViewUserDefined->isChecked()) {
        const double scale = GetUserPercent() * 0.01;
        return QRect(0, 0, int(m_pageRect.width() * scale), int(m_pageRect.height() * scale));
    }
    return m_pageRect;
}

// In the user's own mode this also tidies the entry: "900%" is read as 500 and written back as
// "500%".
void TFrmPrintPreview::WriteZoomText()
{
    // Keeps listeners of the combo box from taking the program's own text for an entry of the
    // user.
    const QSignalBlocker blocker(CBSize);
    CBSize->setEditText(QString::number(RoundToLong(GetZoomFactor() * 100.0)) + u'%');
}

void TFrmPrintPreview::LayoutPage()
{
    // The scroll bars take their room from the page area: they are settled first (the area
    // resizes at once while the preview is shown), then the page is placed in what is left.
    for (int pass = 0; pass < 2; ++pass) {
        // Two passes are needed because showing one bar can make the other necessary: a page 990
        // wide fits an area of 1000, but no longer once a vertical bar has taken 17 pixels. The
        // limit of two also stops bars that would keep switching each other on and off.
        const QRect page = GetPageRect();
        const bool horizontal = PanelPrintSection->width() < page.width();
        const bool vertical = PanelPrintSection->height() < page.height();
        // isHidden is asked instead of isVisible, since isVisible stays false for every child
        // until the dialog itself is shown.
        if (horizontal == !PanelScrollBarBottom->isHidden() && vertical == !PanelScrollBarRight->isHidden())
            break;
        PanelScrollBarBottom->setVisible(horizontal);
        PanelScrollBarRight->setVisible(vertical);
        if (isVisible()) {
            // Activating the layout resizes the page area at once, which comes back through the
            // event filter to PanelPrintSectionResize. The flag makes that call return, or
            // LayoutPage would enter itself.
            m_settling = true;
            this->layout()->activate();
            m_settling = false;
        }
        // The resize handler was held off above, so the fitted rectangles are brought up to date
        // here for the next pass and the placement.
        CalcPageRects();
    }
    const QRect page = GetPageRect();
    const int areaWidth = PanelPrintSection->width();
    const int areaHeight = PanelPrintSection->height();
    // A smaller page is centred: an area of 1000 and a page of 600 give an offset of 200. A larger
    // one starts at 0, where the scroll handlers expect it.
    const int dx = areaWidth > page.width() ? int((areaWidth - page.width()) * 0.5) : 0;
    const int dy = areaHeight > page.height() ? int((areaHeight - page.height()) * 0.5) : 0;
    PaintBox1->setGeometry(dx, dy, page.width(), page.height());
    const bool horizontal = !PanelScrollBarBottom->isHidden();
    const bool vertical = !PanelScrollBarRight->isHidden();
    // Comes after setGeometry because the change handlers move the page by its new size. Each
    // layout thus returns to the top left, and a caller that wants another position must set the
    // bars afterwards.
    if (horizontal) {
        ScrollBarBottom->setValue(0);
        PanelScrollBarBottom->raise();
    }
    if (vertical)
        ScrollBarRight->setValue(0);
    // The offset of 2 and the extra 2 in size let the shadow show 4 pixels beyond the right and
    // bottom edges of the page.
    Shadow->setGeometry(dx + 2, dy + 2, page.width() + 2, page.height() + 2);
    // With both bars shown the page overhangs the area in both directions, so there is no free
    // edge for a shadow.
    Shadow->setVisible(!(horizontal && vertical));
    Shadow->stackUnder(PaintBox1);
}

// Called by the event filter when the page area changes size, for instance when the window is
// maximized.
void TFrmPrintPreview::PanelPrintSectionResize()
{
    if (m_settling)
        return;
    CalcPageRects();
    LayoutPage();
}

// Accepts any number; the range is checked when painting. update() only queues the repaint, so
// several calls in a row cost one drawing.
void TFrmPrintPreview::ShowPage(int page)
{
    m_shownPage = page;
    PaintBox1->update();
}

// Draws m_shownPage through the canvas visitor. Without a list, or with a page outside 1 to the
// page count, it returns and leaves the white background.
void TFrmPrintPreview::PaintBox1Paint()
{
    if (!m_list || m_shownPage < 1 || m_shownPage > m_list->getPageCount())
        return;
    // Qt allows a painter on a widget only while that widget's paint event is handled, so this
    // method must be reached through the event filter. To redraw, call update() instead.
    QPainter painter(PaintBox1);
    painter.fillRect(PaintBox1->rect(), Qt::white);
    const double factor = GetZoomFactor();
    cPrintVisitorCanvas canvas(painter, factor, factor);
    m_list->print(m_shownPage, canvas);
}

void TFrmPrintPreview::ScrollBarBottomChange()
{
    // The overhang is the part of the page that does not fit. A page 2100 wide in an area of 800
    // overhangs by 1300, so value 50 moves it to -650 and value 100 brings its right edge to that
    // of the area.
    const double overhang = PaintBox1->width() - PanelPrintSection->width();
    PaintBox1->move(-int(overhang * ScrollBarBottom->value() * 0.01), PaintBox1->y());
}

void TFrmPrintPreview::ScrollBarRightChange()
{
    // The same calculation as for the horizontal bar, with heights; the horizontal position is
    // kept.
    const double overhang = PaintBox1->height() - PanelPrintSection->height();
    PaintBox1->move(PaintBox1->x(), -int(overhang * ScrollBarRight->value() * 0.01));
}

// Moves by one percent of the overhang per wheel event, however large its delta. Without a
// vertical bar the wheel does nothing.
void TFrmPrintPreview::FormMouseWheelDown()
{
    if (!PanelScrollBarRight->isHidden() && ScrollBarRight->value() < ScrollBarRight->maximum())
        ScrollBarRight->setValue(ScrollBarRight->value() + 1);
}

void TFrmPrintPreview::FormMouseWheelUp()
{
    if (!PanelScrollBarRight->isHidden() && ScrollBarRight->value() > ScrollBarRight->minimum())
        ScrollBarRight->setValue(ScrollBarRight->value() - 1);
}

// A click switches between the whole page and full size, and full size opens near the clicked
// spot. From any other view the first click leads back to the whole page.
void TFrmPrintPreview::ActionImageClickExecute(QPoint onPage)
{
    if (!ActionViewFullScreen->isChecked()) {
        ActionViewFullScreenExecute();
        return;
    }
    // The position is taken as a percentage before the view changes, because PaintBox1 gets a new
    // size then: 100 on a page 400 wide gives 25. A click beside the page can give less than 0 or
    // more than 100, which the scroll bars limit to their range.
    const int x = PaintBox1->width() > 0 ? onPage.x() * 100 / PaintBox1->width() : 0;
    const int y = PaintBox1->height() > 0 ? onPage.y() * 100 / PaintBox1->height() : 0;
    ActionView100Execute();
    // Must follow ActionView100Execute, whose layout sets the visible bars back to 0.
    ScrollBarBottom->setValue(x);
    ScrollBarRight->setValue(y);
}

// Works from the text in the page box, so the box must hold the new number before this is called.
// Disabling an action also switches off its shortcut.
void TFrmPrintPreview::UpdateNavigation()
{
    const int count = PageCount();
    const int current = GetCurrentPage();
    const bool list = m_list != nullptr;
    ActionGotoFirst->setEnabled(list && current > 1 && count > 1);
    ActionGotoPrev->setEnabled(list && current > 1 && count > 1);
    ActionGotoNext->setEnabled(list && current != count);
    ActionGotoLast->setEnabled(list && current != count);
    EditPage->setEnabled(count > 1);
}

void TFrmPrintPreview::GotoPage(int page)
{
    {
        // Without the blocker EditPageChange would run as well and show the page a second time.
        // The inner block ends the blocking before the page is shown.
        const QSignalBlocker blocker(EditPage);
        EditPage->setText(QString::number(page));
    }
    ShowPage(GetCurrentPage());
    UpdateNavigation();
}

void TFrmPrintPreview::ActionGotoFirstExecute()
{
    GotoPage(1);
}

void TFrmPrintPreview::ActionGotoPrevExecute()
{
    // The Up key in the page box calls this even when the action is disabled, so the limits are
    // applied here: on page 1 of 5 the result is clamp(0, 1, 5) = 1. The lower limit drops to 0
    // for an empty list, since std::clamp needs it not to exceed the upper one.
    GotoPage(std::clamp(GetCurrentPage() - 1, std::min(1, PageCount()), PageCount()));
}

void TFrmPrintPreview::ActionGotoNextExecute()
{
    // On the last page of 5 this gives clamp(6, 1, 5) = 5, so the Down key stays there. A typed 99
    // also leads to page 5.
    GotoPage(std::clamp(GetCurrentPage() + 1, std::min(1, PageCount()), PageCount()));
}

void TFrmPrintPreview::ActionGotoLastExecute()
{
    GotoPage(PageCount());
}

// Follows the text with each keystroke: in a list of 20 pages, typing 12 shows page 1 and then
// page 12.
void TFrmPrintPreview::EditPageChange()
{
    bool ok = false;
    const int page = EditPage->text().trimmed().toInt(&ok);
    // An empty or unsuitable entry is a normal state while typing, so the last valid page stays on
    // screen and the buttons stay as they were.
    if (!ok || page < 1 || page > PageCount())
        return;
    ShowPage(page);
    UpdateNavigation();
}

// The marks come first because the zoom text and the layout both read the active view from them.
// setChecked does not emit triggered, so the handlers are not entered again.
void TFrmPrintPreview::ChooseView(QAction* view)
{
    for (QAction* action : {ActionViewFullScreen, ActionView100, ActionViewWidth, ActionViewUserDefined})
        action->setChecked(action == view);
    WriteZoomText();
    LayoutPage();
    ShowPage(GetCurrentPage());
}

void TFrmPrintPreview::ActionViewFullScreenExecute()
{
    ChooseView(ActionViewFullScreen);
}

void TFrmPrintPreview::ActionView100Execute()
{
    ChooseView(ActionView100);
}

void TFrmPrintPreview::ActionViewWidthExecute()
{
    ChooseView(ActionViewWidth);
}

// Reached from the action, a choice in the list, Return in the zoom box and the loss of its focus;
// each applies the percentage now in the box.
void TFrmPrintPreview::ActionViewUserDefinedExecute()
{
    ChooseView(ActionViewUserDefined);
}

// Asks for printer, range and copies, then prints. Nothing reaches the printer and the callback
// does not run if the dialog is cancelled.
void TFrmPrintPreview::ActionPrintExecute()
{
    if (!m_list || !m_printingAllowed)
        return;
    const int count = PageCount();
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    QPrintDialog dialog(&printer, this);
    // setOptions replaces the whole set, so the dialog offers printing to a file and a page range,
    // and other choices such as the selection are off.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, std::max(1, count));
    // The printer object is shared by the application, so a range left from an earlier print is
    // cleared before the dialog opens.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(1, count));
    const PrinterDialog& installed = InstalledPrinterDialog();
    if (!(installed ? installed(dialog) : dialog.exec() == QDialog::Accepted))
        return;
    int first = 1;
    int last = count;
    // Qt reports 0 when no start page is set, and then the whole list is printed. Otherwise the
    // range is fitted to the list: 3 to 20 of 10 pages becomes 3 to 10, and 8 to 5 becomes page 8
    // alone, as the end is not allowed below the start.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, count);
        last = std::clamp(printer.toPage(), first, count);
    }
    // Runs before the pages are counted and printed, so that its effects are in the output; the
    // repaint brings the screen into line.
    if (m_beforeOutput) {
        m_beforeOutput();
        PaintBox1->update();
    }
    cOutputPrinter output(printer.copyCount(), first, last);
    const std::unique_ptr<cProgress> progress = PrintingProgress(this, output.PageCount(*m_list));
    // The height is passed before the width, here and for the PDF file; as both are numbers, a
    // swap would go unnoticed by the compiler.
    output.Print(m_list, QFileInfo(platform::ProgramFile()).fileName(), m_ranges->getHeight(), m_ranges->getWidth(),
                 progress.get());
}

// Repeats the conditions of the action's state, then asks for the file. An empty name means the
// user cancelled, and the callback is not run.
void TFrmPrintPreview::ActionCreateVexoPDFExecute()
{
    if (!m_list || !m_printingAllowed || !m_pdfAvailable)
        return;
    cFileDialogRequest request;
    request.owner = this;
    request.save = true;
    request.filter = GetTranslator()->GetText(QStringLiteral("FrmPrintPreview"), QStringLiteral("SaveDialogPDFFilter"), true);
    request.defaultSuffix = QStringLiteral("PDF");
    QString target = ChooseFile(request);
    if (target.isEmpty())
        return;
    // Adds the ending if the chosen name has none: "liste" becomes "liste.PDF", while "liste.neu"
    // is kept as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".PDF");
    if (m_beforeOutput) {
        m_beforeOutput();
        PaintBox1->update();
    }
    WritePDFFile(m_list, target, m_title, m_ranges->getHeight(), m_ranges->getWidth(), this);
}

void TFrmPrintPreview::ActionCloseExecute()
{
    reject();
}

void TFrmPrintPreview::ActionShowViewsExecute()
{
    // A checkable action has already changed its mark when triggered arrives, so isChecked gives
    // the wanted new state.
    ToolBarSize->setVisible(ActionShowViews->isChecked());
    Bevel2->setVisible(ActionShowViews->isChecked());
}

void TFrmPrintPreview::ActionShowZoomExecute()
{
    CBSize->setVisible(ActionShowZoom->isChecked());
    Bevel3->setVisible(ActionShowZoom->isChecked());
}

void TFrmPrintPreview::ActionShowPageExecute()
{
    PanelPage->setVisible(ActionShowPage->isChecked());
    Bevel1->setVisible(ActionShowPage->isChecked());
}

// Handles the events of the watched widgets here, which spares a subclass for each. The work runs
// inside GuardedCall because Qt does not support exceptions leaving an event handler.
bool TFrmPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Becomes true only after a handler has finished; while it is false the event goes on to the
    // base class and the widget.
    bool consumed = false;
    GuardedCall([&] {
        const QEvent::Type type = event->type();
        if (watched == PaintBox1 && type == QEvent::Paint) {
            // The frame's own background first, then the page over it.
            PaintBox1Paint();
            consumed = true;
        } else if (watched == Shadow && type == QEvent::Paint) {
            // Painted, not filled from the palette: the program look recolours the dialog's palettes.
            QPainter(Shadow).fillRect(Shadow->rect(), Qt::gray);
            consumed = true;
        } else if (watched == PanelPrintSection && type == QEvent::Resize) {
            // Not consumed, since the frame still has to handle its own resize.
            PanelPrintSectionResize();
        } else if (type == QEvent::MouseButtonRelease
                   && (watched == PaintBox1 || watched == Shadow || watched == PanelPrintSection)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The click may have come from the page, the shadow or the area around them. Going
                // through global coordinates gives a position relative to the page in each case.
                const QPoint global = mouse->globalPosition().toPoint();
                ActionImageClickExecute(PaintBox1->mapFromGlobal(global));
                consumed = true;
            }
        } else if (watched == EditPage && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // The page changes on release, but the press is consumed too, so the line edit
                // sees neither half. Other keys reach it unchanged.
                if (type == QEvent::KeyRelease) {
                    if (key == Qt::Key_Up)
                        ActionGotoPrevExecute();
                    else
                        ActionGotoNextExecute();
                }
                consumed = true;
            }
        } else if (watched == CBSize->lineEdit()) {
            if (type == QEvent::KeyRelease) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    ActionViewUserDefinedExecute();
                    // Selects the text as rewritten by WriteZoomText, so the next entry replaces
                    // it.
                    CBSize->lineEdit()->selectAll();
                    consumed = true;
                }
            } else if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // Leaving the box counts as confirming the percentage. Opening a popup, such as
                // the list of the box, also takes the focus but does not end the entry, so that
                // reason is excluded. The event is passed on for the line edit to finish its own
                // focus handling.
                ActionViewUserDefinedExecute();
            }
        }
    });
    return consumed || TUrForm::eventFilter(watched, event);
}

void TFrmPrintPreview::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way out as the close button, so the result is Rejected in both cases.
    if (event->key() == Qt::Key_Escape) {
        GuardedCall([this] { ActionCloseExecute(); });
        return;
    }
    TUrForm::keyPressEvent(event);
}

void TFrmPrintPreview::wheelEvent(QWheelEvent* event)
{
    // A purely horizontal wheel movement has no vertical part and is left to the base class. A
    // negative value means the wheel was turned towards the user, which scrolls down.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        TUrForm::wheelEvent(event);
        return;
    }
    GuardedCall([&] {
        if (delta < 0)
            FormMouseWheelDown();
        else
            FormMouseWheelUp();
    });
    // Accepted even when the page could not move, so the event does not travel on to a parent
    // widget.
    event->accept();
}
