#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the About box lists besides the program: each library by name with its version.
struct TAboutLibrary
{
    QString Name;
    QString Version;
};

// The About box's lines. Only the version line and the copyright line are patterns, and only
// their own placeholders are filled, so a "%" in a translation or a library version stays as
// it is written.
QStringList AboutLines(const QString &version, const QString &copyright,
                       const QList<TAboutLibrary> &libraries);

// Help > About: product name, version, the maker's lines and the libraries' versions in a
// read-only text that Enter or Esc closes. The caller keeps it on its stack.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(const QStringList &lines, QWidget *parent = nullptr);

    QString InfoText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lblProductName = nullptr;
    QPlainTextEdit *txtInfos = nullptr;
    QPushButton *btnClose = nullptr;
};
