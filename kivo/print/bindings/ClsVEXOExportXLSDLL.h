#pragma once
// The program's side of the maker's Excel-export library (libvxexpxls.so): a spreadsheet
// interface and its implementation over the library's exports, bound by name at construction.
//
// A binding lives for one export: constructed (library loaded and initialised), a document created
// or opened, filled, saved, destroyed. It shows nothing and raises nothing; callers decide from
// IsValid and the results of createDocument and save what to tell the user. An operation does
// nothing (and answers false) while no document is open, the binding is invalid or the library
// lacks the export it calls. Texts go to the library as Windows-1252; a character outside the
// code page becomes "?".

#include <QByteArray>
#include <QString>

#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <memory>

class cMSExcelInterface {
public:
    virtual ~cMSExcelInterface() = default;
    virtual bool addSheet(const QString& name) = 0;
    virtual bool selectSheet(const QString& name) = 0;
    virtual bool setSheetProperties(int value) = 0;
    virtual void setFieldValueText(int row, int column, const QString& text) = 0;
    virtual void setFieldValueInt(int row, int column, int value) = 0;
    virtual void setFieldValueDbl(int row, int column, double value, int decimals) = 0;
    virtual void setFieldColor(int row, int column, int textColour, int fillColour, const QString& text) = 0;
    virtual void setFieldBorder(int row, int column, int style, const QString& sides, int colour) = 0;
    virtual void setFieldAlignment(int row, int column, int horizontal, int vertical, int indent, bool wrap) = 0;
    virtual void setFieldFont(int row, int column, const QString& name, int size, int style, int colour) = 0;
    virtual void setFieldNumberFormat(int row, int column, const QString& format) = 0;
    virtual void setLandscape(quint8 value) = 0;
    virtual void setMargins(double left, double right, double top, double bottom, double header, double footer) = 0;
    virtual void setPrintScale(int scale) = 0;
    virtual void setHeaderText(const QString& left, const QString& centre, const QString& right) = 0;
    virtual void setFooterText(const QString& left, const QString& centre, const QString& right) = 0;
    virtual void setColumnWidth(int column, int width) = 0;
    virtual void setRowHeight(int row, int height) = 0;
    virtual bool save(const QString& fileName) = 0;
};

class cVEXOExportXLSDLL : public cMSExcelInterface {
public:
    cVEXOExportXLSDLL();
    ~cVEXOExportXLSDLL() override;
    cVEXOExportXLSDLL(const cVEXOExportXLSDLL&) = delete;
    cVEXOExportXLSDLL& operator=(const cVEXOExportXLSDLL&) = delete;

    bool IsValid() const;

    bool addSheet(const QString& name) override;
    bool selectSheet(const QString& name) override;
    bool setSheetProperties(int value) override;
    void setFieldValueText(int row, int column, const QString& text) override;
    void setFieldValueInt(int row, int column, int value) override;
    void setFieldValueDbl(int row, int column, double value, int decimals) override;
    void setFieldColor(int row, int column, int textColour, int fillColour, const QString& text) override;
    void setFieldBorder(int row, int column, int style, const QString& sides, int colour) override;
    void setFieldAlignment(int row, int column, int horizontal, int vertical, int indent, bool wrap) override;
    void setFieldFont(int row, int column, const QString& name, int size, int style, int colour) override;
    void setFieldNumberFormat(int row, int column, const QString& format) override;
    void setLandscape(quint8 value) override;
    void setMargins(double left, double right, double top, double bottom, double header, double footer) override;
    void setPrintScale(int scale) override;
    void setHeaderText(const QString& left, const QString& centre, const QString& right) override;
    void setFooterText(const QString& left, const QString& centre, const QString& right) override;
    void setColumnWidth(int column, int width) override;
    void setRowHeight(int row, int height) override;
    // True only when the library wrote the file.
    bool save(const QString& fileName) override;

    // Both refuse while a document is open.
    virtual bool createDocument();
    virtual bool openDocument(const QString& fileName);
    virtual bool selectSheetByName(const QString& name);
    // Always the first sheet.
    virtual bool selectSheetIdx();
    virtual bool setSheetName(const QString& name);
    // libvxexpxls.so in the program folder (a beep when it is missing there).
    virtual QString GetDLLPath();

private:
    struct Exports;

    void LoadDLL();
    void UnloadDLL();
    bool Ready() const;
    const char* Convert(const QString& text);

    bool m_loaded = false;
    int32_t m_handle = -1;
    int32_t m_document = 0;
    platform::DynamicLibrary m_module;
    std::unique_ptr<Exports> m_exports;
    QByteArray m_lastText;
};
