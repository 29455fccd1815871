#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Writes a rich document's body as HTML with CSS: every text and paragraph style is a class
// ("rvts3", "rvps1"), and every style template is a class named after it that the elements
// formatted by it carry as well. Links, checkpoints (as anchors), lists, tables with merged
// cells and pictures (embedded as data) are kept; hidden items are left out. One file,
// replaced only once written.
class TRVHtmlWriter : public TRVDocumentWriter
{
public:
    bool SaveToData(const TRVDocument &document, QByteArray &data) override;

    void SetTitle(const QString &title) { fTitle = title; }

private:
    QString fTitle;
};

// Reads HTML into a rich document: the content through the model's page reader
// (TRVHtmlFile), and the style templates from the class rules of the page's style sheets,
// its <style> elements and the style sheet files it links from its own folder. The
// document is replaced only when the file has been read.
class TRVHtmlReader : public TRVFileFormatBase
{
public:
    bool LoadFromFile(const QString &fileName, TRVDocument &document);
};

// The CSS class name of a style template and back: letters, digits and "-" stand, a blank
// becomes "_", anything else "_" and four hex digits.
QString StyleTemplateClassName(const QString &name);
QString StyleTemplateNameOfClass(const QString &className);
