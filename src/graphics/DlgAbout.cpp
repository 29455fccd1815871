/*
 * Builds a small dialog with the program name, its version and the running Qt version, and filters
 * the text box's key presses so that Enter and Escape there end it through accept(), just as the
 * Close button does.
 */
#include "graphics/DlgAbout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDlgAbout::TfrmDlgAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    auto *name = new QLabel(QStringLiteral("Tavren Graphic"), this);
    name->setObjectName("lblName");
    QFont font = name->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    name->setFont(font);
    txtInfos = new QPlainTextEdit(this);
    txtInfos->setObjectName("txtInfos");
    txtInfos->setReadOnly(true);
    txtInfos->setAccessibleName(QStringLiteral("About"));
    const QString version = QCoreApplication::applicationVersion();
    // One arg() call with all three values fills the places in a single pass, so a "%2" inside the
    // version text would be left as it stands.
    txtInfos->setPlainText(QStringLiteral("Version %1, %2\n\nThird party licenses:\nQt: %3")
                               .arg(version, QStringLiteral("64bit"), QLatin1String(qVersion())));
    txtInfos->installEventFilter(this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    auto *main = new QVBoxLayout(this);
    main->addWidget(name);
    main->addWidget(txtInfos);
    main->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmDlgAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the text box. Escape gives Accepted here, where QDialog's
    // own handling of it would give Rejected.
    if (watched == txtInfos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
