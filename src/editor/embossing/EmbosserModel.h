#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Features an embosser may offer; the profile file names them "DoubleSide", "InkPrinting"
// and "GraphicRes".
enum TPrinterFeature { pfNone, pfDoubleSide, pfInkPrinting, pfGraphicRes };

// A set of printer features.
class TSupported
{
public:
    void Include(TPrinterFeature feature) { fBits |= Bit(feature); }
    bool Contains(TPrinterFeature feature) const { return (fBits & Bit(feature)) != 0; }
    bool IsEmpty() const { return fBits == 0; }
    bool operator==(const TSupported &other) const = default;

private:
    static unsigned Bit(TPrinterFeature feature) { return 1u << unsigned(feature); }
    unsigned fBits = 0;
};

// One family of embossers: turns the pieces of a Braille job (document, page, line, ink
// line, graphics) into the bytes that family expects. Every piece is returned as bytes; a
// model keeps only the job values set on it and the graphics codes StartDoc sets up.
// Computed byte values are held to 0..255, so an out-of-range setting never wraps around.
class TEmbosserModel
{
public:
    virtual ~TEmbosserModel() = default;

    int MaxCPL() const { return fMaxCPL; }
    void SetMaxCPL(int value) { fMaxCPL = value; }
    int MaxLPP() const { return fMaxLPP; }
    void SetMaxLPP(int value) { fMaxLPP = value; }
    int CPL() const { return fCPL; }
    void SetCPL(int value) { fCPL = value; }
    int LPP() const { return fLPP; }
    void SetLPP(int value) { fLPP = value; }
    int HDots() const { return fHDots; }
    void SetHDots(int value) { fHDots = value; }
    int VDots() const { return fVDots; }
    void SetVDots(int value) { fVDots = value; }
    int LeftMargin() const { return fLeftMargin; } // in cells
    void SetLeftMargin(int value) { fLeftMargin = value; }
    int TopMargin() const { return fTopMargin; } // in lines
    void SetTopMargin(int value) { fTopMargin = value; }
    bool DoubleSide() const { return fDoubleSide; }
    void SetDoubleSide(bool value) { fDoubleSide = value; }
    bool InkPrinting() const { return fInkPrinting; }
    void SetInkPrinting(bool value) { fInkPrinting = value; }
    const QString &InkFontName() const { return fInkFontName; }
    void SetInkFontName(const QString &value) { fInkFontName = value; }
    bool InkBrailleWidth() const { return fInkBrailleWidth; }
    void SetInkBrailleWidth(bool value) { fInkBrailleWidth = value; }
    bool InkDoubleWidth() const { return fInkDoubleWidth; }
    void SetInkDoubleWidth(bool value) { fInkDoubleWidth = value; }
    bool InkDoubleHeight() const { return fInkDoubleHeight; }
    void SetInkDoubleHeight(bool value) { fInkDoubleHeight = value; }
    float PageWidth() const { return fPageWidth; } // in inches
    void SetPageWidth(float value) { fPageWidth = value; }
    float PageHeight() const { return fPageHeight; } // in inches
    void SetPageHeight(float value) { fPageHeight = value; }
    TSupported Supported() const { return fSupported; }
    void SetSupported(TSupported value) { fSupported = value; }
    // Valid after StartDoc.
    const QByteArray &GraphicOff() const { return fGraphicOff; }
    const QByteArray &GraphicOn() const { return fGraphicOn; }
    // The tactile resolution index 0, 1 or 2 (1.6, 2.0, 2.5 mm between dots).
    int GraphicRes() const { return fGraphicRes; }
    // Also sets Resolution, the bytes that select the dot distance (empty when the family
    // has none).
    virtual void SetGraphicRes(int value);
    const QByteArray &Resolution() const { return fResolution; }

    virtual QByteArray StartGraphicDoc();
    virtual QByteArray StartDoc() = 0; // also sets GraphicOn and GraphicOff
    virtual QByteArray StartPage(int lines);
    virtual QByteArray StartInkPage();
    virtual QByteArray StartGraphicPage(int lines);
    virtual QByteArray EndDoc();
    virtual QByteArray EndPage();
    // `line` is Braille ASCII; a character above U+00FF is sent as '?'.
    virtual QByteArray PrintLine(const QString &line, int page);
    virtual QByteArray PrintInkLine(const QString &line);
    virtual QByteArray PrintGraphicLine(const QString &line);

protected:
    int fMaxCPL = 0;
    int fMaxLPP = 0;
    int fCPL = 0;
    int fLPP = 0;
    int fHDots = 0;
    int fVDots = 0;
    int fLeftMargin = 0;
    int fTopMargin = 0;
    bool fDoubleSide = false;
    bool fInkPrinting = false;
    QString fInkFontName;
    bool fInkBrailleWidth = false;
    bool fInkDoubleWidth = false;
    bool fInkDoubleHeight = false;
    float fPageWidth = 0;
    float fPageHeight = 0;
    TSupported fSupported;
    QByteArray fGraphicOff;
    QByteArray fGraphicOn;
    int fGraphicRes = 0;
    QByteArray fResolution;
};

// Any embosser that takes plain Braille text (class number 0).
class TGeneric : public TEmbosserModel
{
public:
    QByteArray StartDoc() override;
    // On the back of a double-sided sheet (even pages) the text block is put against the
    // opposite edge.
    QByteArray PrintLine(const QString &line, int page) override;
};

// Class number 1.
class TBraillo : public TEmbosserModel
{
public:
    QByteArray StartDoc() override;
};

// Class number 2.
class TIndexBraille : public TEmbosserModel
{
public:
    void SetGraphicRes(int value) override;
    QByteArray StartDoc() override;
    QByteArray StartPage(int lines) override; // empty: the embosser sets the top margin
    QByteArray EndDoc() override;
};

// Class number 3. Frames every piece as a record, and can print the text in ink.
class TNipponTelesoft : public TEmbosserModel
{
public:
    QByteArray StartGraphicDoc() override;
    QByteArray StartDoc() override;
    QByteArray StartPage(int lines) override;
    QByteArray StartInkPage() override;
    QByteArray StartGraphicPage(int lines) override;
    QByteArray EndDoc() override;
    QByteArray PrintLine(const QString &line, int page) override;
    QByteArray PrintInkLine(const QString &line) override; // empty unless InkPrinting
    // `line` holds 64 characters '0' or '1', eight bits per byte, most significant first;
    // missing characters count as '0'.
    QByteArray PrintGraphicLine(const QString &line) override;

protected:
    // The line drawn as a 24-dot-high bitmap (48 with double height), one record per band.
    QByteArray RenderInkLine(const QString &line) const;
};

// Class number 4.
class TViewplus : public TEmbosserModel
{
public:
    QByteArray StartDoc() override;
};

// Class number 5.
class TEnablingTechnology : public TEmbosserModel
{
public:
    QByteArray StartDoc() override;
};

// The class name of a model class number 0 to 5 ("TGeneric" ... "TEnablingTechnology");
// empty for any other number.
QString EmbosserModelClassName(int classID);

// A new, empty model of the class registered under `className`; null when no class has
// that name.
std::unique_ptr<TEmbosserModel> CreateEmbosserModel(const QString &className);

// "DoubleSide", "InkPrinting" and "GraphicRes" (exact case) give their feature; any other
// name gives pfNone.
TPrinterFeature PrinterFeatureFromName(const QString &name);
