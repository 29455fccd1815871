#include "dialogs/format/DlgBulletNumbering.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgTitle = 727,
    kMsgBulletTab = 728,
    kMsgNumTab = 729,
    kMsgBulletGB = 730,
    kMsgNumGB = 731,
    kMsgCustomize = 732,
    kMsgReset = 733,
    kMsgNone = 734,
    kMsgFirstMode = 734, // mode code n is message 734 + n
};

constexpr QSize kPicture(100, 123);
constexpr QSize kArea(75, 93);
constexpr int kPreviewItems = 3;

// The spoken name of a bullet as the galleries draw it.
QString ShapeName(const QString &bullet)
{
    struct TShape
    {
        char16_t Code;
        const char *Key;
        const char *English;
    };
    static const TShape kShapes[] = {
        {0x2022, "tvam_bn_ShapeBullet", "bullet"},
        {u'o', "tvam_bn_ShapeCircle", "circle"},
        {0x25AA, "tvam_bn_ShapeSquare", "square"},
        {0x2756, "tvam_bn_ShapeFourDiamonds", "four diamonds"},
        {0x2B25, "tvam_bn_ShapeDiamond", "diamond"},
        {0x2666, "tvam_bn_ShapeDiamond", "diamond"},
        {0x25C6, "tvam_bn_ShapeDiamond", "diamond"},
        {0x25C7, "tvam_bn_ShapeHollowDiamond", "hollow diamond"},
        {0x272A, "tvam_bn_ShapeStar", "star"},
        {0x2751, "tvam_bn_ShapeBox", "box"},
        {0x2714, "tvam_bn_ShapeCheck", "check mark"},
        {0x27A2, "tvam_bn_ShapeArrowhead", "arrowhead"},
        {0x27A4, "tvam_bn_ShapeArrow", "arrow"},
        {0x25B8, "tvam_bn_ShapeTriangle", "triangle"},
        {0x2023, "tvam_bn_ShapeTriangle", "triangle"},
    };
    if (bullet.size() == 1) {
        for (const TShape &shape : kShapes) {
            if (bullet.at(0).unicode() == shape.Code) {
                return GetLocalizedText(shape.Key, shape.English);
            }
        }
    }
    return bullet;
}

// The level of each preview item and the numbers it shows.
struct TPreviewItem
{
    int Level;
    QList<int> Counters;
};

QList<TPreviewItem> PreviewItems(const TRVListInfo &list, bool oneLevel)
{
    QList<TPreviewItem> items;
    QList<int> counters(list.Levels.size(), 0);
    int level = 0;
    for (int i = 0; i < kPreviewItems && !list.Levels.isEmpty(); ++i) {
        ++counters[level];
        for (int deeper = level + 1; deeper < counters.size(); ++deeper) {
            counters[deeper] = 0;
        }
        QList<int> shown = counters;
        for (int above = 0; above < level; ++above) {
            shown[above] = std::max(1, shown[above]);
        }
        items.append({level, shown});
        if (!oneLevel) {
            level = (level + 1) % int(list.Levels.size());
        }
    }
    return items;
}

QPixmap Framed(const QPixmap &area)
{
    QPixmap picture(kPicture);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(192, 192, 192));
    painter.drawRect(QRect(QPoint(0, 0), kPicture - QSize(1, 1)));
    painter.drawPixmap((kPicture.width() - area.width()) / 2,
                       (kPicture.height() - area.height()) / 2, area);
    return picture;
}

// The picture of position 1: the word for "no list", as large as fits from 12 to 6 points.
QPixmap NonePicture(QSize area, QFont font, const QPalette &palette)
{
    QPixmap pixmap(area);
    pixmap.fill(palette.color(QPalette::Base));
    QPainter painter(&pixmap);
    const QString text = GetLocalizedMessage(kMsgNone);
    int size = 12;
    for (; size > 6; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= area.width()) {
            break;
        }
    }
    font.setPointSize(size);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return Framed(pixmap);
}

} // namespace

QPixmap ListPreview(const TRVListInfo &list, bool oneLevel, QSize area, const QFont &font,
                    const QPalette &palette)
{
    QPixmap pixmap(area);
    pixmap.fill(palette.color(QPalette::Base));
    QPainter painter(&pixmap);
    QFont small = font;
    small.setPixelSize(8);
    const int lineHeight = 10;
    const QColor lines = palette.color(QPalette::Dark);
    int y = 4;
    for (const TPreviewItem &item : PreviewItems(list, oneLevel)) {
        const TRVListLevel &level = list.Levels.at(item.Level);
        const int left = (level.LeftIndent + 1) / 2;
        const int first = left + level.FirstIndent / 2;
        QFont markerFont = small;
        if (level.Font.Charset != 2) {
            markerFont.setFamily(level.Font.FontName);
        }
        painter.setFont(markerFont);
        painter.setPen(level.Font.Color.isValid() && level.Font.Color != Qt::black
                           ? level.Font.Color.Resolve(palette)
                           : palette.color(QPalette::Text));
        const QString marker = MarkerText(list, item.Level, item.Counters);
        const int markerX = (level.MarkerIndent + 1) / 2;
        painter.drawText(QRect(markerX, y, area.width() - markerX, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, marker);
        const int afterMarker = markerX + QFontMetrics(markerFont).horizontalAdvance(marker) + 2;
        painter.setPen(QPen(lines, 1, Qt::DashLine));
        const int firstX = std::max(first, afterMarker);
        painter.drawLine(firstX, y + lineHeight / 2, area.width() - 2, y + lineHeight / 2);
        y += lineHeight;
        painter.drawLine(left, y + lineHeight / 2, area.width() - 2, y + lineHeight / 2);
        y += lineHeight + 4;
    }
    painter.end();
    return Framed(pixmap);
}

QString ListDescription(const TRVListInfo &list, bool oneLevel)
{
    // Bullets repeated say nothing: a bulleted list is told by its first levels.
    const bool repeat = oneLevel && list.Levels.value(0).IsNumbered();
    QStringList markers;
    for (const TPreviewItem &item : PreviewItems(list, repeat)) {
        const QString marker = MarkerText(list, item.Level, item.Counters);
        markers.append(list.Levels.at(item.Level).IsNumbered() ? marker : ShapeName(marker));
    }
    return markers.join(QLatin1String(", "));
}

TfrmBulletsNumbering::TfrmBulletsNumbering(QWidget *parent)
    : QDialog(parent)
    , fArea(kArea)
{
    setObjectName(QStringLiteral("TfrmBulletsNumbering"));
    FormCreate();
    Localize();
    ApplyLanguageDirection(this);
}

void TfrmBulletsNumbering::FormCreate()
{
    pagBulletNumbering = MakeNamed<QTabWidget>(this, "pagBulletNumbering");
    tabBullet = MakeNamed<QWidget>(nullptr, "tabBullet");
    tabNumbering = MakeNamed<QWidget>(nullptr, "tabNumbering");
    grpBullet = MakeNamed<QGroupBox>(tabBullet, "grpBullet");
    grpNumbering = MakeNamed<QGroupBox>(tabNumbering, "grpNumbering");

    for (TListPage page : {TListPage::Bulleted, TListPage::Numbered}) {
        QGroupBox *group = page == TListPage::Bulleted ? grpBullet : grpNumbering;
        const char *prefix = page == TListPage::Bulleted ? "radBullet" : "radNum";
        auto *buttons = new QButtonGroup(this);
        auto *grid = new QGridLayout(group);
        for (int position = 1; position <= TBulletsNumberingState::kPositions; ++position) {
            auto *radio = new QRadioButton(group);
            radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(position));
            radio->setIconSize(kPicture);
            buttons->addButton(radio, position);
            // The top row holds the odd positions, the bottom row the even ones.
            grid->addWidget(radio, (position - 1) % 2, (position - 1) / 2);
        }
        fRadioGroups[int(page)] = buttons;
        connect(buttons, &QButtonGroup::idClicked, this, [this, page](int position) {
            if (fUpdating) {
                return;
            }
            fState.SelectPosition(page, position);
            ShowControls();
        });
    }

    btnBullet = MakeNamed<QPushButton>(tabBullet, "btnBullet");
    btnBullet->setEnabled(false);
    auto *bulletPage = new QVBoxLayout(tabBullet);
    bulletPage->addWidget(grpBullet);
    auto *bulletButtons = new QHBoxLayout;
    bulletButtons->addStretch(1);
    bulletButtons->addWidget(btnBullet);
    bulletPage->addLayout(bulletButtons);

    btnNumbering = MakeNamed<QPushButton>(tabNumbering, "btnNumbering");
    btnNumbering->setEnabled(false);
    lblMode = MakeNamed<QLabel>(tabNumbering, "lblMode");
    cboMode = MakeNamed<QComboBox>(tabNumbering, "cboMode");
    lblStartFrom = MakeNamed<QLabel>(tabNumbering, "lblStartFrom");
    spnStartFrom = MakeNamed<TRVSpinEdit>(tabNumbering, "spnStartFrom");
    spnStartFrom->SetDigits(0);
    spnStartFrom->SetRange(1, 1000);
    spnStartFrom->SetIncrement(1);
    auto *numberingPage = new QVBoxLayout(tabNumbering);
    numberingPage->addWidget(grpNumbering);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(lblMode);
    modeRow->addWidget(cboMode, 1);
    modeRow->addWidget(lblStartFrom);
    modeRow->addWidget(spnStartFrom);
    modeRow->addWidget(btnNumbering);
    numberingPage->addLayout(modeRow);

    pagBulletNumbering->addTab(tabBullet, QString());
    pagBulletNumbering->addTab(tabNumbering, QString());

    btnReset = MakeNamed<QPushButton>(this, "btnReset");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnReset);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pagBulletNumbering);
    main->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pagBulletNumbering, &QTabWidget::currentChanged, this, [this](int index) {
        if (fUpdating) {
            return;
        }
        fState.ShowPage(index == 1 ? TListPage::Numbered : TListPage::Bulleted);
        ShowControls();
    });
    connect(cboMode, &QComboBox::activated, this, [this](int index) {
        fState.ModeChosen(TNumberingMode(cboMode->itemData(index).toInt()));
        ShowControls();
    });
    spnStartFrom->SetOnChange([this](QObject *) {
        if (!fUpdating && spnStartFrom->Value()) {
            fState.SetStartFrom(int(*spnStartFrom->Value()));
        }
    });
    connect(btnReset, &QPushButton::clicked, this, [this] {
        const TListPage page = fState.Page();
        const int position = fState.Position(page);
        fState.Reset();
        DrawPosition(page, position);
        ShowControls();
    });
}

void TfrmBulletsNumbering::Localize()
{
    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    pagBulletNumbering->setTabText(0, Msg(kMsgBulletTab));
    pagBulletNumbering->setTabText(1, Msg(kMsgNumTab));
    grpBullet->setTitle(Msg(kMsgBulletGB));
    grpNumbering->setTitle(Msg(kMsgNumGB));
    btnBullet->setText(Msg(kMsgCustomize));
    btnNumbering->setText(Msg(kMsgCustomize));
    btnReset->setText(Msg(kMsgReset));
    lblMode->setText(GetLocalizedText("tvam_bn_Mode", "&Mode"));
    lblStartFrom->setText(GetLocalizedText("tvam_bn_StartFrom", "&Start from"));
    // Bound once they have their texts, which name the fields.
    BindLabel(lblMode, cboMode);
    BindLabel(lblStartFrom, spnStartFrom);
    Radio(TListPage::Bulleted, 1)->setText(Msg(kMsgNone));
    Radio(TListPage::Numbered, 1)->setText(Msg(kMsgNone));
}

QRadioButton *TfrmBulletsNumbering::Radio(TListPage page, int position) const
{
    return qobject_cast<QRadioButton *>(fRadioGroups[int(page)]->button(position));
}

void TfrmBulletsNumbering::DrawPosition(TListPage page, int position)
{
    QRadioButton *radio = Radio(page, position);
    if (position == 1) {
        radio->setIcon(NonePicture(fArea, font(), palette()));
        return;
    }
    const int slot = position - 2;
    const TRVListInfo list = fState.ListInPixels(page, slot);
    const bool oneLevel = fState.OneLevelPreview(page, slot);
    radio->setIcon(ListPreview(list, oneLevel, fArea, font(), palette()));
    radio->setAccessibleName(ListDescription(list, oneLevel));
}

void TfrmBulletsNumbering::DrawGallery(TListPage page)
{
    for (int position = 1; position <= TBulletsNumberingState::kPositions; ++position) {
        DrawPosition(page, position);
    }
}

void TfrmBulletsNumbering::ShowState()
{
    DrawGallery(TListPage::Bulleted);
    DrawGallery(TListPage::Numbered);
    ShowControls();
}

void TfrmBulletsNumbering::ShowControls()
{
    fUpdating = true;
    pagBulletNumbering->setCurrentIndex(int(fState.Page()));
    for (TListPage page : {TListPage::Bulleted, TListPage::Numbered}) {
        Radio(page, fState.Position(page))->setChecked(true);
    }
    cboMode->clear();
    for (TNumberingMode mode : fState.Modes()) {
        cboMode->addItem(Msg(kMsgFirstMode + int(mode)), int(mode));
    }
    cboMode->setCurrentIndex(cboMode->findData(int(fState.Mode())));
    cboMode->setEnabled(fState.ModeEnabled());
    spnStartFrom->SetValue(fState.StartFrom() ? std::optional<double>(*fState.StartFrom())
                                              : std::nullopt);
    spnStartFrom->setEnabled(fState.StartFromEnabled());
    btnReset->setEnabled(fState.ResetEnabled());
    fUpdating = false;
}
