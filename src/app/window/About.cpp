#include "app/window/About.h"

#include "app/window/BuildConfig.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the version line says of the build.
constexpr QLatin1String kBuildBits("64bit");

} // namespace

QStringList AboutLines(const QString &version, const QString &copyright,
                       const QList<TAboutLibrary> &libraries)
{
    const QString libraryPattern
        = GetLocalizedText(QStringLiteral("tvam_about_LibVersion"), QStringLiteral("%s: %s"));
    QStringList lines;
    lines.append(FillText(
        GetLocalizedText(QStringLiteral("tvam_about_Version"), QStringLiteral("Version %s (%s)")),
        {version, kBuildBits}));
    lines.append(FillText(GetLocalizedText(QStringLiteral("tvam_about_Copyright"),
                                           QStringLiteral("Copyright (c) %s")),
                          {copyright}));
    if (!MakerPhone().isEmpty()) {
        lines.append(QStringLiteral("Tel: ") + MakerPhone());
    }
    if (!MakerEmail().isEmpty()) {
        lines.append(QStringLiteral("Email: ") + MakerEmail());
    }
    if (!MakerWeb().isEmpty()) {
        lines.append(QStringLiteral("Web: ") + MakerWeb());
    }
    lines.append(QString());
    lines.append(GetLocalizedText(QStringLiteral("tvam_about_OtherCopyright"),
                                  QStringLiteral("This program uses these libraries:")));
    for (const TAboutLibrary &library : libraries) {
        lines.append(FillText(libraryPattern, {library.Name, library.Version}));
    }
    return lines;
}

TfrmAbout::TfrmAbout(const QStringList &lines, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(GetLocalizedText(QStringLiteral("tvam_about_Caption"), QStringLiteral("About")));
    lblProductName = new QLabel(QStringLiteral("Tavren Braille"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setAlignment(Qt::AlignCenter);
    lblProductName->setWordWrap(true);
    QFont font = lblProductName->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    lblProductName->setFont(font);
    txtInfos = new QPlainTextEdit(this);
    txtInfos->setObjectName(QStringLiteral("txtInfos"));
    txtInfos->setReadOnly(true);
    txtInfos->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtInfos->setPlainText(lines.join(QLatin1Char('\n')).trimmed());
    txtInfos->setAccessibleName(windowTitle());
    txtInfos->installEventFilter(this);
    btnClose = new QPushButton(
        GetLocalizedText(QStringLiteral("rvam_btn_Close"), QStringLiteral("Close")), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblProductName);
    layout->addWidget(txtInfos, 1);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    resize(460, 320);
    txtInfos->setFocus();
}

QString TfrmAbout::InfoText() const
{
    return txtInfos->toPlainText();
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtInfos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
