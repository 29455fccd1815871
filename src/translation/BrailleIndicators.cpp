#include "translation/BrailleIndicators.h"

#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"

namespace {

bool SymbolShown(const TFontSymbol &symbol, const QString &styleName)
{
    if (symbol.ShowSymbol == 2) {
        return true;
    }
    return symbol.ShowSymbol == 1 && styleName.compare(u"Title", Qt::CaseInsensitive) != 0
           && styleName.compare(u"Subtitle", Qt::CaseInsensitive) != 0
           && !styleName.startsWith(u"heading", Qt::CaseInsensitive);
}

QString AddIndicator(const TFontSymbol &symbol, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 1) {
        return symbol.Letter + text;
    }
    switch (CountWords(trimmed)) {
    case 1:
        return symbol.Word + text;
    case 2: {
        // Each of two words gets the word indicator.
        QString marked = text;
        marked.replace(QLatin1Char(' '), QLatin1Char(' ') + symbol.Word);
        return symbol.Word + marked;
    }
    default:
        return symbol.Phrase + text + symbol.Symbol;
    }
}

} // namespace

QString SymbolText(const QString &symbol)
{
    QString text = symbol;
    text.replace(QChar(0x2800), QLatin1Char(' '));
    return text;
}

const TParaStyle *ParaStyleOrNormal(const TAppConfig &config, const QString &name)
{
    if (const TParaStyle *style = config.SearchParaStyle(name)) {
        return style;
    }
    return config.SearchParaStyle(QStringLiteral("Normal"));
}

QString AddEmphasisSymbols(const TAppConfig &config, const QString &text, const TEmphasis &emphasis,
                           const QString &styleName)
{
    if (text.isEmpty() || styleName == u"Hyperlink") {
        return text;
    }
    QString result = text;
    const std::pair<bool, const char16_t *> attributes[] = {
        {emphasis.Bold, u"Bold"}, {emphasis.Italic, u"Italic"}, {emphasis.Underline, u"Underline"}};
    for (const auto &[has, name] : attributes) {
        if (!has) {
            continue;
        }
        const TFontSymbol *symbol = config.SearchFontSymbol(QString::fromUtf16(name));
        if (symbol && SymbolShown(*symbol, styleName)) {
            result = AddIndicator(*symbol, result);
        }
    }
    return result;
}

QString FormatHyperlink(const TAppConfig &config, const QString &text, const QString &target)
{
    if (text.isEmpty()) {
        return text;
    }
    const TParaStyle *style = ParaStyleOrNormal(config, QStringLiteral("Hyperlink"));
    const QString begin = style ? SymbolText(style->BeginSymbol) : QString();
    const QString end = style ? SymbolText(style->EndSymbol) : QString();
    if (!target.isEmpty()) {
        return text + QLatin1Char(' ') + begin + target + end;
    }
    return begin + text + end;
}

QString AddParaSymbols(const TAppConfig &config, const QString &text, const QString &styleName)
{
    if (text.isEmpty() || styleName == u"Hyperlink" || styleName == u"Toc") {
        return text;
    }
    const TParaStyle *style = ParaStyleOrNormal(config, styleName);
    if (!style) {
        return text;
    }
    return SymbolText(style->BeginSymbol) + text + SymbolText(style->EndSymbol);
}
