#pragma once

#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QImage>
#include <QString>

// A document editor over a small document built item by item, with one fixed font so that
// lines and pages come out the same on every machine.
struct TSpeechDoc
{
    TSRichViewEditor editor;

    TSpeechDoc()
    {
        TFontInfo plain;
        plain.FontName = QStringLiteral("DejaVu Sans Mono");
        plain.Size = 10;
        Doc().ChangeTextStyle(0, plain);
        Body().Clear();
        editor.resize(800, 600);
    }

    TRVDocument &Doc() { return *editor.Document(); }
    TRVData Body() { return Doc().Body(); }

    // A text style like the plain one with the changes `edit` makes.
    template <typename F> int Style(F edit)
    {
        TFontInfo font = Doc().Style().TextStyle(0);
        edit(font);
        return Doc().Style().FindOrAddTextStyle(font);
    }
    int Bold()
    {
        return Style([](TFontInfo &f) { f.Bold = true; });
    }
    int Link()
    {
        return Style([](TFontInfo &f) { f.Jump = true; });
    }

    // A new paragraph of plain text (paraNo 0), or text continuing the last one.
    void Para(const QString &text, int styleNo = 0) { Body().AddText(text, styleNo, 0); }
    void Add(const QString &text, int styleNo = 0) { Body().AddText(text, styleNo, -1); }
    void Picture(int width, int height, const QString &alt = QString())
    {
        TRVGraphicItemInfo picture;
        picture.Image = QImage(width, height, QImage::Format_RGB32);
        picture.Image.fill(Qt::white);
        picture.AltText = alt;
        Body().AddItem(picture);
    }
    void Equation(const QString &latex)
    {
        TRVMathItemInfo math;
        math.LaTeX = latex;
        Body().AddItem(math);
    }
    void Caret(int itemNo, int offset) { editor.RichViewEdit()->SetCaret(itemNo, offset); }
    void Select(int item1, int offs1, int item2, int offs2)
    {
        editor.RichViewEdit()->SetSelectionBounds(item1, offs1, item2, offs2);
    }
};
