#include "FuzzEntries.h"

const std::vector<TFuzzTarget> &FuzzTargets()
{
    static const std::vector<TFuzzTarget> targets{
        {"docx", FuzzDocx},         {"rtf", FuzzRtf},           {"html", FuzzHtml},
        {"native", FuzzNative},     {"text", FuzzText},         {"xmlstore", FuzzXmlStore},
        {"settings", FuzzSettings}, {"language", FuzzLanguage}, {"profile", FuzzProfile},
        {"qtg", FuzzQtg},           {"wave", FuzzWave},         {"pef", FuzzPef},
        {"brf", FuzzBrf},           {"music", FuzzMusic},       {"mathml", FuzzMathml},
        {"update", FuzzUpdate},     {"legacy", FuzzLegacy},     {"plot", FuzzPlot},
    };
    return targets;
}

TFuzzEntry FindFuzzEntry(const QString &name)
{
    for (const TFuzzTarget &target : FuzzTargets()) {
        if (name == QLatin1String(target.Name)) {
            return target.Entry;
        }
    }
    return nullptr;
}
