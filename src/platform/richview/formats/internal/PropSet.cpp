#include "platform/richview/formats/internal/PropSet.h"

#include <QRegularExpression>

void ApplyTextProps(const TRVPropSet &set, TFontInfo &font)
{
    CopyTextProperties(font, set.TextStyle, set.ValidTextProperties);
}

void ApplyParaProps(const TRVPropSet &set, TParaInfo &para)
{
    CopyParaProperties(para, set.ParaStyle, set.ValidParaProperties);
}

std::uint64_t DifferentTextProps(const TFontInfo &a, const TFontInfo &b)
{
    return DifferingTextProperties(a, b);
}

std::uint64_t DifferentParaProps(const TParaInfo &a, const TParaInfo &b)
{
    return DifferingParaProperties(a, b);
}

QString NormalizeStyleName(const QString &name)
{
    static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = heading.match(name);
    if (match.hasMatch()) {
        return QStringLiteral("heading ") + match.captured(1);
    }
    return name;
}
