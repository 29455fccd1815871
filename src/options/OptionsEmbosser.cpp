#include "options/OptionsEmbosser.h"

#include "editor/embossing/EmbosserProfile.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <algorithm>

namespace {

constexpr QLatin1String kGeneric("Generic");

QStringList SortedNoCase(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace

TEmbosserPageModel::TEmbosserPageModel(TEmbosserProfile &store,
                                       std::function<QStringList()> printers)
    : fStore(store)
    , fPrinters(std::move(printers))
{}

bool TEmbosserPageModel::Load()
{
    const bool loaded = fStore.LoadProfile(QString());
    if (!loaded && fStore.ProfileCount() == 0) {
        return Failed();
    }
    fStore.UpdateTo2310();
    FillModels(true);
    ShowStoreValues(false);
    return loaded || Failed();
}

bool TEmbosserPageModel::Failed()
{
    fError = fStore.Error();
    return false;
}

void TEmbosserPageModel::FillModels(bool genericFirst)
{
    ProfileNames.clear();
    for (int index = 0; index < fStore.ProfileCount(); ++index) {
        ProfileNames.append(fStore.GetProfile(index));
    }
    ProfileNames = SortedNoCase(ProfileNames);

    Models.clear();
    for (int index = 0; index < fStore.EmbosserCount(); ++index) {
        Models.append({fStore.GetEmbosser(index)->EmbosserName(), index});
    }
    std::stable_sort(Models.begin(), Models.end(), [genericFirst](const auto &a, const auto &b) {
        if (genericFirst && (a.Text == kGeneric) != (b.Text == kGeneric)) {
            return a.Text == kGeneric;
        }
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    Printers = fPrinters ? SortedNoCase(fPrinters()) : QStringList();
}

void TEmbosserPageModel::FillPapers()
{
    PaperTexts.clear();
    if (const TEmbosser *embosser = fStore.SelectedEmbosser()) {
        for (int index = 0; index < embosser->PaperCount(); ++index) {
            const TPaper *paper = embosser->GetPaper(index);
            PaperTexts.append(
                FillText(QStringLiteral("%s (%s)"), {paper->PaperName(), paper->PaperSize()}));
        }
    }
    PaperTexts.append(GetLocalizedText(QStringLiteral("tvam_options_NewCustomSize"),
                                       QStringLiteral("New custom size...")));
}

void TEmbosserPageModel::ShowStoreValues(bool paperValues)
{
    ProfileName = fStore.ProfileName();
    ModelStoreIndex = fStore.EmbosserIndex();
    Printer = fStore.DriverName();
    FillPapers();
    PaperIndex = fStore.SelectedPaper() ? fStore.PaperIndex() : -1;
    const TPaper *paper = fStore.SelectedPaper();
    MaxCPL = paper ? std::max(1, paper->CPL()) : std::max(1, fStore.CPL());
    MaxLPP = paper ? std::max(1, paper->LPP()) : std::max(1, fStore.LPP());
    CPL = paperValues && paper ? paper->CPL() : fStore.CPL();
    LPP = paperValues && paper ? paper->LPP() : fStore.LPP();
    // A stored value beyond its paper widens the range instead of being cut to it.
    MaxCPL = std::max(MaxCPL, CPL);
    MaxLPP = std::max(MaxLPP, LPP);
    TopMargin = fStore.TopMargin();
    LeftMargin = fStore.LeftMargin();
    DoubleSide = fStore.DoubleSide();
    InkPrinting = fStore.InkPrinting();
    GraphicRes = fStore.GraphicRes();
}

TSupported TEmbosserPageModel::Features(int storeIndex) const
{
    const TEmbosser *embosser = fStore.GetEmbosser(storeIndex);
    return embosser ? fStore.GetSupported(embosser->EmbosserName()) : TSupported();
}

bool TEmbosserPageModel::IsNewCustomItem(int paperIndex) const
{
    return paperIndex == PaperTexts.size() - 1;
}

void TEmbosserPageModel::ChoosePaper(int paperIndex)
{
    const TEmbosser *embosser = fStore.SelectedEmbosser();
    const TPaper *paper = embosser ? embosser->GetPaper(paperIndex) : nullptr;
    if (!paper) {
        PaperIndex = paperIndex;
        return;
    }
    PaperIndex = paperIndex;
    MaxCPL = std::max(1, paper->CPL());
    MaxLPP = std::max(1, paper->LPP());
    const QSize defaults = fStore.GetDefaultCplLpp(paper->PaperName());
    const bool recorded = defaults.width() > 0 && defaults.height() > 0;
    CPL = std::min(recorded ? defaults.width() : paper->CPL(), MaxCPL);
    LPP = std::min(recorded ? defaults.height() : paper->LPP(), MaxLPP);
    TopMargin = 0;
    LeftMargin = 0;
}

bool TEmbosserPageModel::SetCustomSize(const QString &width, const QString &height, int cpl,
                                       int lpp)
{
    TEmbosser *embosser = fStore.SelectedEmbosser();
    const QString w = CustomSizeText(width);
    const QString h = CustomSizeText(height);
    if (!embosser || w.isEmpty() || h.isEmpty() || cpl <= 0 || lpp <= 0) {
        return false;
    }
    const QString size = FillText(QStringLiteral("%sx%s"), {w, h});
    const int last = embosser->PaperCount() - 1;
    const TPaper *lastPaper = embosser->GetPaper(last);
    int index = last;
    if (lastPaper && lastPaper->CustomSize()) {
        TPaper paper = *lastPaper;
        paper.SetPaperSize(size);
        paper.SetCPL(cpl);
        paper.SetLPP(lpp);
        embosser->SetPaper(last, paper);
    } else {
        embosser->AddPaper(TPaper(GetLocalizedText(QStringLiteral("tvam_options_CustomSize"),
                                                   QStringLiteral("Custom size")),
                                  size, cpl, lpp, true));
        index = last + 1;
    }
    fStore.CustomPaper() = *embosser->GetPaper(index);
    FillPapers();
    ChoosePaper(index);
    return true;
}

bool TEmbosserPageModel::MakeDefault()
{
    const TEmbosser *embosser = fStore.SelectedEmbosser();
    const TPaper *paper
        = embosser && !IsNewCustomItem(PaperIndex) ? embosser->GetPaper(PaperIndex) : nullptr;
    if (!paper) {
        return false;
    }
    fStore.SetDefaultCplLpp(paper->PaperName(), QSize(CPL, LPP));
    return true;
}

bool TEmbosserPageModel::ChooseProfile(const QString &name)
{
    const bool loaded = fStore.LoadProfile(name);
    FillModels(false);
    ShowStoreValues(false);
    return loaded || Failed();
}

void TEmbosserPageModel::PutValuesIntoStore()
{
    fStore.SetProfileName(ProfileName);
    fStore.SetEmbosserIndex(ModelStoreIndex);
    fStore.SetDriverName(Printer);
    if (PaperIndex >= 0 && !IsNewCustomItem(PaperIndex)) {
        fStore.SetPaperIndex(PaperIndex);
    }
    fStore.SetTopMargin(TopMargin);
    fStore.SetLeftMargin(LeftMargin);
}

bool TEmbosserPageModel::AddProfile(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        return false;
    }
    ProfileName = name.trimmed();
    PutValuesIntoStore();
    if (!fStore.AddProfile()) {
        return Failed();
    }
    return ChooseProfile(ProfileName);
}

bool TEmbosserPageModel::RemoveProfile()
{
    if (ProfileNames.size() < 2) {
        return false;
    }
    const int position = int(ProfileNames.indexOf(ProfileName));
    if (!fStore.RemoveProfile()) {
        return Failed();
    }
    QStringList remaining = ProfileNames;
    remaining.removeAt(position);
    return ChooseProfile(remaining.value(std::clamp(position, 0, int(remaining.size()) - 1)));
}

bool TEmbosserPageModel::Store(TAppConfig &config)
{
    PutValuesIntoStore();
    fStore.SetCPL(CPL);
    fStore.SetLPP(LPP);
    fStore.SetDoubleSide(DoubleSide);
    fStore.SetInkPrinting(InkPrinting);
    fStore.SetGraphicRes(GraphicRes);
    if (!fStore.SaveProfile()) {
        return Failed();
    }
    config.BrailleOptions().CPL = fStore.CPL();
    config.BrailleOptions().LPP = fStore.LPP();
    return true;
}

QString CustomSizeText(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('.'))) {
        text.prepend(QLatin1Char('0'));
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 ? text : QString();
}
