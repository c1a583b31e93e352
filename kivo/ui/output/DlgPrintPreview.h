#pragma once
// The print preview: one page of a finished print list at a time, drawn through the canvas
// renderer in four zoom modes (whole page, full size, page width, a percentage of the user's),
// paged through, printed with a page range and copies, or written as a PDF file through the PDF
// writer library. The preview never changes the list, which stays its caller's.
//
// Printing and the PDF file are one permission: the caller allows both or neither, so a document
// the program will not print is not handed out as a file either.

#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/print/ClsPrintList.h"

#include <QRect>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QPrintDialog;
class QScrollBar;
class QStatusBar;
class QWidget;

class TFrmPrintPreview : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmPrintPreview(QWidget* owner);
    ~TFrmPrintPreview() override;

    // Always false: the preview closes with Cancel only.
    static bool Execute(QWidget* owner, cPrintList* list, const cPrintFormRanges& ranges, bool printingAllowed,
                        const QString& title, cHTMLHelp* help, std::function<void()> beforeOutput = {});

    // The user's percentage is held to these limits.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 500;

    void SetPrintList(cPrintList* list, const cPrintFormRanges& ranges);
    void SetTitle(const QString& title) { m_title = title; }
    void SetPrintingAllowed(bool allowed);
    // Runs before the list is printed or saved as PDF (once the user confirmed the output).
    void SetBeforeOutput(std::function<void()> beforeOutput) { m_beforeOutput = std::move(beforeOutput); }
    int GetCurrentPage() const;
    // The page drawn on screen.
    int ShownPage() const { return m_shownPage; }
    bool IsPdfAvailable() const { return m_pdfAvailable; }
    // Screen pixels per 0.1 mm of the page in the current view.
    double GetZoomFactor() const;
    // The page on screen in the current view, at the top left.
    QRect GetPageRect() const;
    // The user's percentage of the zoom box, held to the limits; 100 for a text that is no integer.
    int GetUserPercent() const;
    void CalcPageRects();
    void LayoutPage();
    void ShowPage(int page);
    void UpdateNavigation();
    void WriteZoomText();

    void PanelPrintSectionResize();
    void PaintBox1Paint();
    void ScrollBarBottomChange();
    void ScrollBarRightChange();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void EditPageChange();
    void ActionImageClickExecute(QPoint onPage);

    void ActionGotoFirstExecute();
    void ActionGotoPrevExecute();
    void ActionGotoNextExecute();
    void ActionGotoLastExecute();
    void ActionViewFullScreenExecute();
    void ActionView100Execute();
    void ActionViewWidthExecute();
    void ActionViewUserDefinedExecute();
    void ActionPrintExecute();
    void ActionCreateVexoPDFExecute();
    void ActionCloseExecute();
    void ActionShowViewsExecute();
    void ActionShowZoomExecute();
    void ActionShowPageExecute();

    QWidget* FlowPanelTop;
    QWidget* ToolBarSize;
    QFrame* Bevel1;
    QWidget* PanelPage;
    QLineEdit* EditPage;
    QFrame* Bevel2;
    QComboBox* CBSize;
    QFrame* Bevel3;
    QWidget* PanelOutput;
    QWidget* ButPrint;
    QWidget* ButCreateVexoPDF;
    QFrame* Bevel4;
    QWidget* ButClose;
    QFrame* PanelPrintSection;
    QWidget* PaintBox1;
    QWidget* Shadow;
    QWidget* PanelScrollBarBottom;
    QScrollBar* ScrollBarBottom;
    QWidget* PanelScrollBarRight;
    QScrollBar* ScrollBarRight;
    QStatusBar* StatusBar1;

    QAction* ActionGotoFirst;
    QAction* ActionGotoPrev;
    QAction* ActionGotoNext;
    QAction* ActionGotoLast;
    QAction* ActionViewFullScreen;
    QAction* ActionView100;
    QAction* ActionViewWidth;
    QAction* ActionViewUserDefined;
    QAction* ActionPrint;
    QAction* ActionCreateVexoPDF;
    QAction* ActionClose;
    QAction* ActionShowViews;
    QAction* ActionShowZoom;
    QAction* ActionShowPage;

    // The printer dialog of the print action; tests answer it through this hook (true: print with
    // the printer as the dialog left it). Without one, Qt's print dialog is shown.
    using PrinterDialog = std::function<bool(QPrintDialog& dialog)>;
    static void SetPrinterDialog(PrinterDialog dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    void ChooseView(QAction* view);
    int PageCount() const;
    // Writes the page number and draws it.
    void GotoPage(int page);

    cPrintList* m_list = nullptr;
    std::unique_ptr<cPrintFormRanges> m_ranges;
    QRect m_pageRect;
    QRect m_fullPageRect;
    QRect m_pageWidthRect;
    QString m_title;
    bool m_printingAllowed = true;
    std::function<void()> m_beforeOutput;
    bool m_pdfAvailable = false;
    int m_shownPage = 1;
    // The page area is resized by the preview itself while the scroll bars are settled.
    bool m_settling = false;
};
